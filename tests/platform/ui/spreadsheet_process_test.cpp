/*
 * Checks how outside programs are started: files handed to the spreadsheet, and programs launched
 * through a replaceable starter. The list of requested paths and the on/off setting outlive a
 * test, so the spreadsheet tests clear the list before they begin. The process tests run once
 * against a recorder and once against the real starter.
 */
#include "platform/process/process.h"
#include "platform/spreadsheet/spreadsheet.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ss = kv::spreadsheet;
namespace pr = kv::process;

namespace {

TEST(Spreadsheet, TurnedOffRecordsTheRequestAndStartsNothing) {
    ss::clear_requested_paths();
    // A precondition: the variable is what keeps this test from reaching a real spreadsheet.
    ASSERT_TRUE(qEnvironmentVariableIsSet("KORVALIS_NO_SPREADSHEET"));
    EXPECT_FALSE(ss::spreadsheet_enabled());
    QString error;
    // The file does not exist, yet the call succeeds: when turned off, the path is recorded
    // without being looked for.
    EXPECT_TRUE(ss::open_in_spreadsheet("/nowhere/PARAMETRES_X_20240101.csv", &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(ss::requested_paths(), QStringList{"/nowhere/PARAMETRES_X_20240101.csv"});
}

TEST(Spreadsheet, SettingTurnsItOffAndAMissingFileIsAnError) {
    // The environment belongs to the whole process. The variable is removed so that the setting
    // alone decides, and put back at the end for the tests that need it.
    const QByteArray saved = qgetenv("KORVALIS_NO_SPREADSHEET");
    qunsetenv("KORVALIS_NO_SPREADSHEET");
    ss::clear_requested_paths();

    ss::set_spreadsheet_enabled(false);
    EXPECT_FALSE(ss::spreadsheet_enabled());
    EXPECT_TRUE(ss::open_in_spreadsheet("/nowhere/a.csv"));

    ss::set_spreadsheet_enabled(true);
    EXPECT_TRUE(ss::spreadsheet_enabled());
    QString error;
    EXPECT_FALSE(ss::open_in_spreadsheet("/nowhere/b.csv", &error));
    EXPECT_EQ(error, QStringLiteral("Le fichier \"b.csv\" est introuvable."));
    // The request is recorded even when the file is missing and the call fails.
    EXPECT_EQ(ss::requested_paths(), (QStringList{"/nowhere/a.csv", "/nowhere/b.csv"}));

    qputenv("KORVALIS_NO_SPREADSHEET", saved);
}

TEST(Process, SeamRecordsTheProgramAndItsArguments) {
    // Receives the requests from its construction on; no call installs it.
    pr::RecordingStarter rec;
    QString error;
    // Each argument arrives as one entry, its blanks and semicolon untouched: nothing is split or
    // read as a shell command.
    EXPECT_TRUE(pr::start_program("/opt/etiquettes/labels", {"fichier avec espace.txt", "; rm -rf /"}, &error));
    ASSERT_EQ(rec.requests().size(), 1u);
    EXPECT_EQ(rec.requests()[0].program, "/opt/etiquettes/labels");
    EXPECT_EQ(rec.requests()[0].arguments, (QStringList{"fichier avec espace.txt", "; rm -rf /"}));

    rec.result = false;
    EXPECT_FALSE(pr::start_program("x", {}, &error));
    EXPECT_EQ(error, rec.errorText);
}

TEST(Process, RealStarterRefusesWhatItCannotStart) {
    // Makes sure no recorder is still in place, since it would accept the names below.
    ASSERT_EQ(dynamic_cast<pr::RecordingStarter*>(pr::program_starter()), nullptr);
    QTemporaryDir dir;
    // An empty name, a missing path, a name not found, and a directory.
    const struct {
        QString program;
    } cases[] = {{""}, {"/nowhere/labels"}, {"korvalis-no-such-program"}, {dir.path()}};
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(pr::start_program(c.program, {}, &error)) << c.program.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    QString error;
    EXPECT_TRUE(pr::start_program("true", {"argument"}, &error)) << error.toStdString();
}

}  // namespace
