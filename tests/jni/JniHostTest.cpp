// The JNI host activity against a real JVM: what the Java activity receives from "s" and
// "l", text included (Vietnamese, characters past U+FFFF, NUL, broken UTF-8), with no
// activity, from another thread, and when Java throws.
#include <gtest/gtest.h>

#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/Services.h"
#include "platform/services/android/JniHost.h"
#include "services/AdsManager.h"

namespace {
JavaVM* vm = nullptr;
// Valid only on the thread that created the JVM, which is the one running the tests. Worker
// threads must get their own through vm.
JNIEnv* env = nullptr;

JniHostOptions TestPlayer() {
    JniHostOptions o;
    o.playerClass = "zumbora/test/FakePlayer";
    o.activitySignature = "Lzumbora/test/FakeActivity;";
    return o;
}

// The static Java field currentActivity links the two sides: SetActivity writes it, the host under
// test finds its activity there, and Calls reads back what that activity recorded.
class JniHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (vm) return;  // one JVM per process, for every test
        std::string classPath = std::string("-Djava.class.path=") + JNI_TEST_CLASSES;
        // The options hold a bare pointer into classPath, so the string must live until
        // JNI_CreateJavaVM returns. -Xrs makes the JVM use fewer operating system signals.
        JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
    }
    void SetUp() override {
        // A fresh activity for each test.
        jclass player = env->FindClass("zumbora/test/FakePlayer");
        jclass type = env->FindClass("zumbora/test/FakeActivity");
        jobject activity = env->NewObject(type, env->GetMethodID(type, "<init>", "()V"));
        // The record belongs to the activity object, so replacing the object also empties what
        // Calls returns.
        SetActivity(activity);
        env->DeleteLocalRef(player);
        env->DeleteLocalRef(type);
    }
    // An installed host serves the whole process. The library loading test expects an event to
    // reach nobody before it installs its own host, which one left from an earlier test would
    // break.
    void TearDown() override { Services::Reset(); }

    static void SetActivity(jobject activity) {
        jclass player = env->FindClass("zumbora/test/FakePlayer");
        env->SetStaticObjectField(player, env->GetStaticFieldID(player, "currentActivity", "Lzumbora/test/FakeActivity;"),
                                  activity);
        env->DeleteLocalRef(player);
    }
    // What the Java activity recorded, as the UTF-16 Java holds.
    static std::vector<std::u16string> Calls() {
        jclass player = env->FindClass("zumbora/test/FakePlayer");
        jobject activity = env->GetStaticObjectField(
            player, env->GetStaticFieldID(player, "currentActivity", "Lzumbora/test/FakeActivity;"));
        jclass type = env->GetObjectClass(activity);
        auto array = static_cast<jobjectArray>(
            env->CallObjectMethod(activity, env->GetMethodID(type, "calls", "()[Ljava/lang/String;")));
        std::vector<std::u16string> out;
        for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
            auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
            const jchar* chars = env->GetStringChars(s, nullptr);
            // GetStringChars does not promise a terminating zero, so the length is passed
            // explicitly; that also keeps a NUL inside the text. The copy is made before the
            // characters are released.
            out.emplace_back(reinterpret_cast<const char16_t*>(chars), env->GetStringLength(s));
            env->ReleaseStringChars(s, chars);
            // This thread was not entered from Java, so no return to Java frees its local
            // references; they are deleted by hand here and below.
            env->DeleteLocalRef(s);
        }
        for (jobject o : {static_cast<jobject>(player), activity, static_cast<jobject>(type), static_cast<jobject>(array)})
            env->DeleteLocalRef(o);
        return out;
    }
};

TEST_F(JniHostTest, TheActivityGetsSAndLWithTheTextUnchanged) {
    JniHostActivity host(vm, TestPlayer());
    ASSERT_TRUE(host.ok());
    EXPECT_TRUE(host.s());
    // In the last row each invalid byte becomes one U+FFFD: a lone lead byte C3 gives one, the
    // encoded surrogate ED A0 80 three, and F4 90 80 80, beyond U+10FFFF, four.
    const struct { std::string sent; std::u16string received; } cases[] = {
        {"play_btn_click", u"play_btn_click"},
        {"chơi_cấp_độ_12", u"chơi_cấp_độ_12"},                  // Vietnamese
        {"khỉ_\xF0\x9F\x90\x92", u"khỉ_\U0001F412"},             // past U+FFFF: a surrogate pair in Java
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // NUL does not cut the name
        {"bad_\xC3_\xED\xA0\x80_\xF4\x90\x80\x80", u"bad_\uFFFD_\uFFFD\uFFFD\uFFFD_\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    // Starts with "s" for the call made above; the comparison at the end checks order as well as
    // text.
    std::vector<std::u16string> expected{u"s"};
    for (const auto& c : cases) {
        EXPECT_TRUE(host.l(c.sent));
        expected.push_back(u"l:" + c.received);
    }
    EXPECT_EQ(Calls(), expected);
}

TEST_F(JniHostTest, AdsManagerEventsReachJavaWithBlanksMadeUnderscores) {
    Services::InstallHost(std::make_unique<JniHostActivity>(vm, TestPlayer()));
    AdsManager::LogEvent("chơi cấp độ 3");
    EXPECT_EQ(Calls(), std::vector<std::u16string>{u"l:chơi_cấp_độ_3"});
}

TEST_F(JniHostTest, NoActivityMeansTheCallsGoNowhere) {
    JniHostActivity host(vm, TestPlayer());
    // Cleared after the host was built, so the host must look the activity up at call time and not
    // keep the one it could have seen at construction.
    SetActivity(nullptr);
    LogCapture log;
    EXPECT_FALSE(host.s());
    EXPECT_FALSE(host.l("play_btn_click"));
    // Having no activity is an ordinary state, reported by the false results and not as an error.
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(JniHostTest, AJavaExceptionIsLoggedAndCleared) {
    JniHostActivity host(vm, TestPlayer());
    LogCapture log;
    // True although Java throws: the result tells that the activity was called, not that the call
    // completed.
    EXPECT_TRUE(host.l("throw"));
    // Most JNI functions must not be called while an exception is pending, so the next call and
    // Calls below depend on this.
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(log.Contains("threw a Java exception"));
    EXPECT_TRUE(host.l("after"));
    EXPECT_EQ(Calls(), std::vector<std::u16string>{u"l:after"});
}

TEST_F(JniHostTest, AnotherThreadIsAttachedForItsCalls) {
    JniHostActivity host(vm, TestPlayer());
    std::thread worker([&] { EXPECT_TRUE(host.l("from_a_thread")); });
    // Joining first makes sure the worker's call is finished before the record is read.
    worker.join();
    EXPECT_EQ(Calls(), std::vector<std::u16string>{u"l:from_a_thread"});
}

TEST_F(JniHostTest, AMissingPlayerClassOrFieldIsNamed) {
    // The first row fails at the class lookup. In the second the class exists, but JNI matches a
    // field by its exact type signature, so currentActivity is not found.
    const struct { const char* cls; const char* signature; } cases[] = {
        {"zumbora/test/NoSuchPlayer", "Lzumbora/test/FakeActivity;"},
        {"zumbora/test/FakePlayer", "Landroid/app/Activity;"},
    };
    for (const auto& c : cases) {
        JniHostOptions o = TestPlayer();
        o.playerClass = c.cls;
        o.activitySignature = c.signature;
        LogCapture log;
        JniHostActivity host(vm, o);
        EXPECT_FALSE(host.ok());
        EXPECT_FALSE(host.l("x"));
        // A failed class or field lookup leaves a Java exception pending, which the host has to
        // clear itself.
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_TRUE(log.Contains(c.cls)) << c.cls;
    }
}

TEST_F(JniHostTest, LoadingTheLibraryKeepsTheVmAndLeavesNoJavaExceptionWithoutThePlayerClass) {
    // This JVM has no engine player class, as an app built without it would not.
    LogCapture log;
    // Called directly, as the JVM would when loading the library; the value returned is the JNI
    // version the library asks for.
    const jint version = JNI_OnLoad(vm, nullptr);
    EXPECT_GE(version, JNI_VERSION_1_6);
    EXPECT_FALSE(env->ExceptionCheck()) << "a pending exception makes System.loadLibrary fail";
    EXPECT_EQ(AndroidJavaVM(), vm);
    EXPECT_TRUE(log.Contains("com/zumbora/engine/ZumboraPlayer"));
    // No host is installed yet, so the event must vanish without reaching the test's activity.
    AdsManager::LogEvent("nowhere");
    EXPECT_TRUE(Calls().empty());

    // A thread of the game's own reaches Java through the kept VM.
    InstallAndroidHost(AndroidJavaVM(), TestPlayer());
    std::thread worker([] { AdsManager::LogEvent("from the game thread"); });
    worker.join();
    EXPECT_EQ(Calls(), std::vector<std::u16string>{u"l:from_the_game_thread"});
}
}  // namespace
