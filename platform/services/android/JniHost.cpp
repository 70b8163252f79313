/*
 * Carries the game's two host calls into Java. The constructor resolves the player class and its
 * activity field once; after that s and l both go through Call, which gets the thread's JNIEnv,
 * reads the current activity and invokes the method by name. Java exceptions are logged and
 * cleared along the way, because few JNI functions may be called while one is pending. JNI_OnLoad
 * starts it by keeping the VM and installing the host.
 */
#include "platform/services/android/JniHost.h"

#include <memory>

#include "platform/data/Utf8.h"
#include "platform/engine/Log.h"

namespace {
// A thread the bridge attached to the VM is detached again when it ends.
struct Attachment {
    // Stays null on threads Java had already attached, so those are not detached from here.
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment attachment;

// Logs and clears a pending Java exception; true when there was one.
bool Threw(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    Log::Error("host activity: " + what + " threw a Java exception");
    return true;
}
}  // namespace

std::u16string JniHostActivity::Utf16(const std::string& utf8) {
    std::u16string out;
    // Enough for valid text and broken bytes alike: one to three bytes give one unit, four bytes
    // give two, and a broken byte gives one.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c;
        const size_t n = Utf8::Decode(utf8, i, c);
        if (!n) {
            out.push_back(u'\uFFFD');
            // Steps over a single byte, so decoding picks up again at the next possible start.
            ++i;
            continue;
        }
        i += n;
        if (c >= 0x10000) {
            // A surrogate pair carries the 20 bits left after the subtraction: U+1F600 leaves
            // 0xF600, whose upper bits 0x3D give D83D and lower bits 0x200 give DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

JniHostActivity::JniHostActivity(JavaVM* vm, JniHostOptions options) : vm_(vm), options_(std::move(options)) {
    JNIEnv* env = Env();
    if (!env) return;
    jclass local = env->FindClass(options_.playerClass.c_str());
    // A missing class raises an exception besides returning null, so Threw is asked first and
    // clears it.
    if (Threw(env, "finding " + options_.playerClass) || !local) {
        Log::Error("host activity: no class " + options_.playerClass + "; no interstitials, no events");
        return;
    }
    // A local reference ends with the native call that made it. The global one also keeps the
    // class loaded, which keeps field_ valid.
    player_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    field_ = env->GetStaticFieldID(player_, options_.activityField.c_str(), options_.activitySignature.c_str());
    if (Threw(env, "finding " + options_.activityField) || !field_) {
        field_ = nullptr;
        Log::Error("host activity: " + options_.playerClass + " has no static " + options_.activityField + " " +
                   options_.activitySignature);
    }
}

JniHostActivity::~JniHostActivity() {
    if (!player_) return;
    if (JNIEnv* env = Env()) env->DeleteGlobalRef(player_);
}

JNIEnv* JniHostActivity::Env() {
    if (!vm_) return nullptr;
    void* env = nullptr;
    const jint got = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED || vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        Log::Error("host activity: this thread cannot reach the Java VM");
        return nullptr;
    }
    // Reached just when this call did the attaching; the thread's end then detaches it.
    attachment.vm = vm_;
    return static_cast<JNIEnv*>(env);
}

// The result tells whether an activity was there, not whether the method ran: a missing or
// throwing method is logged and still gives true.
bool JniHostActivity::Call(const char* name, const char* signature, jstring argument) {
    JNIEnv* env = Env();
    if (!env || !field_) return false;
    jobject activity = env->GetStaticObjectField(player_, field_);
    if (Threw(env, "reading " + options_.activityField) || !activity) return false;
    jclass type = env->GetObjectClass(activity);
    jmethodID method = env->GetMethodID(type, name, signature);
    env->DeleteLocalRef(type);
    if (Threw(env, std::string("finding ") + name) || !method) {
        Log::Error(std::string("host activity: the activity has no method ") + name + signature);
    } else {
        if (argument) env->CallVoidMethod(activity, method, argument);
        else env->CallVoidMethod(activity, method);
        Threw(env, std::string("\"") + name + "\"");
    }
    // Local references are freed by hand, since a thread attached from native code has no return
    // to Java that would free them.
    env->DeleteLocalRef(activity);
    return true;
}

bool JniHostActivity::s() { return Call("s", "()V", nullptr); }

bool JniHostActivity::l(const std::string& event) {
    JNIEnv* env = Env();
    if (!env || !field_) return false;
    const std::u16string text = Utf16(event);
    jstring name = env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
    if (Threw(env, "making the event's text") || !name) return false;
    const bool reached = Call("l", "(Ljava/lang/String;)V", name);
    env->DeleteLocalRef(name);
    return reached;
}

namespace {
JavaVM* loadedVm = nullptr;
}  // namespace

void InstallAndroidHost(JavaVM* vm, JniHostOptions options) {
    auto host = std::make_unique<JniHostActivity>(vm, std::move(options));
    // A host without its class or field is dropped here and the slot in Services stays as it was.
    if (host->ok()) Services::InstallHost(std::move(host));
}

JavaVM* AndroidJavaVM() { return loadedVm; }

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    loadedVm = vm;
    InstallAndroidHost(vm);
    // Returned even when no host was installed, so a missing player class does not stop the
    // library from loading.
    return JNI_VERSION_1_6;
}
