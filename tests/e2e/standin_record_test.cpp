// The reader of the stand-in's record and the misuse check that follows
// every launcher run; no Wine needed.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "standin_record.h"

namespace e2e {
namespace {

const char kHealthyRun[] =
    "load C:\\rt\\bin\\server\\jvm.dll\n"
    "option -Djava.class.path=C:\\app\\app.jar\n"
    "create version=0x10002 nOptions=1 ignoreUnrecognized=0 result=0\n"
    "findclass java/lang/NoSuchThing null\n"
    "throw java/lang/NoClassDefFoundError: java/lang/NoSuchThing\n"
    "exceptiondescribe java/lang/NoClassDefFoundError\n"
    "call CallStaticVoidMethodV com/example/App.main([Ljava/lang/String;)V\n"
    "param[0]=String[2]\n"
    "arg[0]=a%25b%0Ac\n"
    "arg[1]=Gr\xC3\xBC\xC3\x9F" "e\n"
    "return com/example/App.main\n"
    "detach result=0\n"
    "destroyvm wait=0 thread=other\n"
    "destroyvm result=0\n";

TEST(StandinRecordReader, ReadsAHealthyRunWithoutMisuse) {
    StandinRecord record = StandinRecord::fromText(kHealthyRun);
    EXPECT_EQ(record.misuse(), std::vector<std::string>{});
    EXPECT_EQ(record.loadedVmLibraries(), std::vector<std::string>{"C:\\rt\\bin\\server\\jvm.dll"});
    EXPECT_EQ(record.mainCalls(), (std::vector<std::vector<std::string>>{{"a%b\nc", "Gr\u00fc\u00dfe"}}));
    EXPECT_EQ(record.destroyCalls(), std::vector<std::string>{"0 thread=other"});
    EXPECT_EQ(record.count("destroyvm "), 2u);
    EXPECT_EQ(record.lineOf("detach "), 11);
    EXPECT_EQ(record.lineOf("attach "), -1);
    EXPECT_EQ(record.linesAfter("option "), std::vector<std::string>{"-Djava.class.path=C:\\app\\app.jar"});
}

// Every line the stand-in writes when it is misused, README.md's and its own.
const char* const kMisuseLines[] = {
    "call with pending exception FindClass: java/lang/NoClassDefFoundError",
    "call after DestroyJavaVM FindClass",
    "call after DestroyJavaVM AttachCurrentThread",
    "unattached thread ExceptionCheck",
    "wrong thread CallStaticVoidMethodV",
    "invalid env GetStringLength",
    "invalid reference DeleteLocalRef",
    "dead reference GetStringLength",
    "local reference of another thread GetStringLength",
    "wrong reference kind DeleteGlobalRef",
    "invalid method id CallStaticVoidMethodV",
    "invalid characters ReleaseStringUTFChars",
    "not a string GetStringLength",
    "not an array GetArrayLength",
    "not an array of the right kind GetObjectArrayElement",
    "wrong result type CallStaticVoidMethodV com/example/App.secondaryMain([Ljava/lang/String;)I",
    "wrong method kind CallVoidMethodV com/example/App.main([Ljava/lang/String;)V",
    "wrong constructor NewObjectV java/io/PrintStream.<init>(Ljava/lang/String;)V",
    "unexpected JNI call GetSuperclass (#10)",
    "call CallStaticVoidMethodV <no method>",
    "call CallObjectMethodV java/lang/Object.toString()Ljava/lang/String; on <null>",
    "getstaticmethodid <no class> main([Ljava/lang/String;)V null",
    "getmethodid <no class> <init>()V null",
    "newobjectarray <no class>",
};

TEST(StandinRecordReader, EachMisuseLineFailsTheCheck) {
    for (const char* line : kMisuseLines) {
        std::vector<std::string> lines = StandinRecord::fromText(kHealthyRun).lines();
        lines.insert(lines.begin() + 7, line);
        EXPECT_EQ(misuseIn(lines), std::vector<std::string>{line}) << line;
    }
}

// A process that created no VM destroys none: more DestroyJavaVM calls than
// successful creations in a record are misuse, however the lines of
// several processes interleave.
TEST(StandinRecordReader, DestroyWithoutACreatedVmIsMisuse) {
    const std::string failedCreate = "create version=0x10002 nOptions=1 ignoreUnrecognized=0 result=-1\n";
    const std::string created = "create version=0x10002 nOptions=1 ignoreUnrecognized=0 result=0\n";
    const std::string destroy = "destroyvm wait=0 thread=other\ndestroyvm result=0\n";
    struct Case {
        std::string record;
        size_t misuse;
    } cases[] = {
        {failedCreate + destroy, 1},
        {created + destroy + destroy, 1},
        {created + created + destroy + destroy, 0},
        {failedCreate + created + destroy, 0},
        {created + failedCreate + destroy + destroy, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StandinRecord::fromText(c.record).misuse().size(), c.misuse) << c.record;
}

// The hook every launcher run goes through: lines already checked are not
// reported twice, and a line still being written waits for its end.
TEST(StandinRecordReader, CheckAfterARunFailsOnNewMisuseOnly) {
    char pattern[] = "/tmp/standin-record-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path root = pattern;
    fs::path home = root / "app" / "jre";
    fs::create_directories(home);
    auto append = [&](const std::string& text) {
        std::ofstream(standinRecordFile(home), std::ios::binary | std::ios::app) << text;
    };

    append(kHealthyRun);
    checkStandinRecords(root);  // nothing to report
    append("dead reference GetStringLength\nwrong thread Exception");
    EXPECT_NONFATAL_FAILURE(checkStandinRecords(root), "dead reference GetStringLength");
    checkStandinRecords(root);  // the unfinished line is not read yet
    append("Check\n");
    EXPECT_NONFATAL_FAILURE(checkStandinRecords(root), "wrong thread ExceptionCheck");
    checkStandinRecords(root);

    // A home outside the application's folder is checked once it is watched.
    fs::path outside = root / "elsewhere";
    fs::create_directories(outside);
    std::ofstream(standinRecordFile(outside), std::ios::binary) << "unexpected JNI call GetSuperclass (#10)\n";
    checkStandinRecords(root / "app");
    watchStandinRecord(outside);
    EXPECT_NONFATAL_FAILURE(checkStandinRecords(root / "app"), "unexpected JNI call GetSuperclass");
    fs::remove_all(root);
}

}  // namespace
}  // namespace e2e
