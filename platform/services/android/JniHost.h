#pragma once
// The Android host activity, reached over JNI: the engine's Android player class holds the
// activity in its static field "currentActivity"; "s" is `void s()` and "l" is
// `void l(String)` on it. The activity is read afresh for every call (it changes when
// Android recreates it), and none there means the call goes nowhere.
//
// Event names are UTF-8 in the game; Java strings are UTF-16, and JNI's "UTF" functions
// take modified UTF-8 (NUL as two bytes, characters past U+FFFF as surrogate pairs), so
// names are converted to UTF-16 here and passed with NewString.
//
// Built only where jni.h exists (the Android build, or a desktop JDK for the tests).
#include <jni.h>

#include <string>

#include "platform/services/Services.h"

struct JniHostOptions {
    std::string playerClass = "com/zumbora/engine/ZumboraPlayer";
    std::string activityField = "currentActivity";
    std::string activitySignature = "Landroid/app/Activity;";
};

class JniHostActivity : public HostActivity {
public:
    // Looks the player class up now, on a thread that can see the app's classes (on
    // Android: JNI_OnLoad or the main thread). `ok()` is false, with an error line, when
    // the class or its field is not there.
    JniHostActivity(JavaVM* vm, JniHostOptions options = {});
    ~JniHostActivity() override;

    bool ok() const { return field_ != nullptr; }
    bool s() override;
    bool l(const std::string& event) override;

    // UTF-8 to UTF-16; broken sequences become U+FFFD.
    static std::u16string Utf16(const std::string& utf8);

private:
    JNIEnv* Env();
    // Calls `name` with `signature` on the current activity; false when there is none.
    bool Call(const char* name, const char* signature, jstring argument);

    JavaVM* vm_;
    JniHostOptions options_;
    jclass player_ = nullptr;  // global reference
    jfieldID field_ = nullptr;
};

// Android start-up: installs the JNI host activity as the game's host.
void InstallAndroidHost(JavaVM* vm, JniHostOptions options = {});

// The VM the library was loaded into (JNI_OnLoad keeps it); null before that. Threads the
// game starts itself reach Java through it.
JavaVM* AndroidJavaVM();

// Java's System.loadLibrary calls this on the loading thread, the one place a native
// thread's FindClass still sees the app's own classes: it keeps the VM and installs the
// host activity. It never leaves a Java exception pending (that would fail the load).
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
