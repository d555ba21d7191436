// The built programs end to end: stub_pack appends a package to the real stub, and the
// resulting setup program unpacks it, runs its setup program, waits and cleans up.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "stub_test_support.hpp"

namespace {

using namespace stub_test;

// The exit code is -1 when the process did not end normally (a crash or a kill), so it can never
// match any code a test expects.
struct Outcome {
    int exit_code;
    std::string output;
};

// Every program started here gets its temporary, runtime and log locations inside the scratch
// folder. It runs on Qt's offscreen platform, so it needs no display, and it has up to 20 seconds
// to finish.
Outcome run(const std::string& program, const QStringList& args, const ScratchFolder& dir,
            const std::string& working_folder) {
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    // TMPDIR sends the extraction folder to dir/tmp/Tarvenix_Temp, which expect_setup_ran checks
    // and expects to be gone afterwards.
    env.insert("TMPDIR", QString::fromStdString(dir / "tmp"));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir / "xdg"));
    // setup.sh writes its findings to the file named by SETUP_LOG.
    env.insert("SETUP_LOG", QString::fromStdString(dir / "setup.log"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(working_folder));
    // Standard output and standard error are merged, so the packer's error messages reach
    // Outcome::output, where PackerRefusesWhatTheStubCouldNotRead searches for them.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromStdString(program), args);
    EXPECT_TRUE(process.waitForFinished(20000)) << program;
    // exitCode() only means something after a normal exit.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAll().toStdString()};
}

class BuiltPrograms : public testing::Test {
  protected:
    BuiltPrograms() {
        // tmp holds the extraction folder, xdg the runtime folder (made owner-only right after, as
        // Qt expects), in the inputs, out the packed program and its volumes, and work the working
        // folder of both programs.
        for (const char* sub : {"tmp", "xdg", "in", "out", "work"}) fs::create_directory(dir / sub);
        ::chmod((dir / "xdg").c_str(), 0700);
        write_file(dir / "in/readme.txt", "Tarvenix\n");
        // data.bin holds 30000 pseudo-random bytes, more than the 20000 package bytes that
        // VolumesBesideTheProgramAreRead allows in the first volume.
        write_file(dir / "in/data.bin", bytes_of(30000, 11));
        // The script logs its working folder and each argument, then compares each extracted file
        // with its original. dirname "$0" is the extraction folder dir/tmp/Tarvenix_Temp, so
        // ../../in reaches dir/in. It exits with 5 to show that this code is not passed on.
        write_file(
            dir / "in/setup.sh",
            "#!/bin/sh\n"
            "{ pwd; for a in \"$@\"; do echo \"arg:$a\"; done\n"
            "  cmp -s \"$(dirname \"$0\")/readme.txt\" \"$(dirname \"$0\")/../../in/readme.txt\""
            " && echo readme-ok\n"
            "  cmp -s \"$(dirname \"$0\")/data.bin\" \"$(dirname \"$0\")/../../in/data.bin\""
            " && echo data-ok\n"
            "} > \"$SETUP_LOG\"\nexit 5\n");
    }

    // The input files follow the options in the same order every time: readme.txt, data.bin,
    // setup.sh.
    Outcome pack(const QStringList& options) {
        QStringList args = {"--stub", STUB_PROGRAM, "--output",
                            QString::fromStdString(dir / "out/setup")};
        args << options << QString::fromStdString(dir / "in/readme.txt")
             << QString::fromStdString(dir / "in/data.bin")
             << QString::fromStdString(dir / "in/setup.sh");
        return run(STUB_PACK_PROGRAM, args, dir, dir / "work");
    }

    void expect_setup_ran() {
        // The working folder dir/work is inherited from run. The parameter text "/i %s" becomes
        // two arguments, "/i" and the extraction folder with a trailing slash in place of %s. Both
        // comparisons must succeed.
        EXPECT_EQ(read_file(dir / "setup.log"), dir / "work" + std::string("\n") + "arg:/i\n" +
                                                    "arg:" + (dir / "tmp/Tarvenix_Temp/") +
                                                    "\nreadme-ok\ndata-ok\n");
        EXPECT_FALSE(fs::exists(dir / "tmp/Tarvenix_Temp"));
    }

    ScratchFolder dir;
};

TEST_F(BuiltPrograms, SetupProgramUnpacksRunsAndCleansUp) {
    const auto packed = pack({"--setup", "setup.sh", "--params", "/i %s"});
    ASSERT_EQ(packed.exit_code, 0) << packed.output;
    // StubSize must equal the size of the real stub, which is the offset where the package starts
    // inside dir/out/setup.
    EXPECT_EQ(patched_stub_size(dir / "out/setup"),
              static_cast<std::int32_t>(fs::file_size(STUB_PROGRAM)));

    // Exit code 0 although the setup program ended with 5.
    const auto ran = run(dir / "out/setup", {}, dir, dir / "work");
    EXPECT_EQ(ran.exit_code, 0) << ran.output;
    expect_setup_ran();
}

TEST_F(BuiltPrograms, VolumesBesideTheProgramAreRead) {
    // The first volume holds the whole stub plus 20000 package bytes. data.bin alone is larger
    // than that, so at least Disk2.dat must be written beside the program.
    const auto packed = pack({"--setup", "setup.sh", "--params", "/i %s", "--volume-size",
                              QString::number(fs::file_size(STUB_PROGRAM) + 20000)});
    ASSERT_EQ(packed.exit_code, 0) << packed.output;
    ASSERT_TRUE(fs::exists(dir / "out/Disk2.dat"));
    const auto ran = run(dir / "out/setup", {}, dir, dir / "work");
    EXPECT_EQ(ran.exit_code, 0) << ran.output;
    expect_setup_ran();
}

TEST_F(BuiltPrograms, PackerRefusesWhatTheStubCouldNotRead) {
    struct Case {
        QStringList options;
        int exit_code;
        const char* message_part;
    };
    // Exit code 1 marks a plan the packer refuses. Exit code 2 marks options that are wrong in
    // themselves: a negative size, or no --setup. A volume size of 1000 is smaller than the stub
    // itself.
    for (const Case& c :
         {Case{{"--setup", "../setup.sh"}, 1, "\"../setup.sh\""},
          Case{{"--setup", "setup.sh", "--params", "'%s"}, 1, "unmatched quote"},
          Case{{"--setup", "setup.sh", "--volume-size", "1000"}, 1, "no room for the header"},
          Case{{"--setup", "setup.sh", "--volume-size", "-1"}, 2, "--volume-size"},
          Case{{"--params", "%s"}, 2, "--setup"}}) {
        const auto packed = pack(c.options);
        EXPECT_EQ(packed.exit_code, c.exit_code) << packed.output;
        EXPECT_NE(packed.output.find(c.message_part), std::string::npos) << packed.output;
        // A refused package leaves no program and no volume behind in out.
        EXPECT_TRUE(fs::is_empty(dir / "out")) << packed.output;
    }
}

}  // namespace
