// The planning export: the interventions ready from the first day of the month in the user's
// band, the planning rows, the two files and the planning tool's two commands, started as a
// program and its arguments (a test script records what it was given).
#include "platform/process/process.h"
#include "reservation/planning_export.h"
#include "tests/reservation/resa_fixture.h"
#include "tests/support/pipe_watch.h"

#include <QElapsedTimer>
#include <QFileDevice>
#include <QThread>
#include <sys/stat.h>

namespace kv::test::resa {
namespace {

class ResaPlanning : public ResaCompany {
protected:
    QString first() const {
        const QDate t = QDate::currentDate();
        return QDate(t.year(), t.month(), 1).toString("dd/MM/yyyy");
    }
    // Counts from the first of the current month: 0 is the 1st, -1 the last day of the month
    // before, 9 the 10th. Offsets up to 27 stay inside the month whatever its length.
    QString dayOfMonth(int offset) const {
        const QDate t = QDate::currentDate();
        return QDate(t.year(), t.month(), 1).addDays(offset).toString("dd/MM/yyyy");
    }
    // Reads from the resa folder of the user kod. A file that cannot be opened gives an empty
    // array, so a missing export fails the comparison instead of stopping the test.
    QByteArray file(const QString& name) {
        QFile f(inst->users() + "kod/resa/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A script that writes each argument it was given on a line of its own file.
    QString recordingScript() {
        // The first argument names the output, so the two commands can share one script: "client"
        // gives args_client.txt, "intervention" gives args_intervention.txt. The text goes to a
        // .tmp file and is then renamed, so that waitFor, which looks only for the final name,
        // cannot read a half-written file.
        const QString path = inst->program() + "/record_args.sh";
        QFile f(path);
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a method
        // returning a QString does not allow.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nout=\"$(dirname \"$0\")/args_$1.txt\"\nprintf '%s\\n' \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    void commandFile(const QString& name, const QString& line) {
        QFile f(inst->program() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The spaces around the line and the CRLF belong to the test: the program and arguments
        // expected later carry none of them.
        f.write(("  " + line + "  \r\n").toUtf8());
    }
    // The commands run as separate processes and may finish after the click has returned, hence
    // the polling every 20 ms. After 10 seconds without the file the result is an empty string,
    // which fails the caller's comparison.
    QString waitFor(const QString& path) {
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(path) && t.elapsed() < 10000) QThread::msleep(20);
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(ResaPlanning, TheReadyInterventionsOfTheBandReachTheFilesAndThePlanningTool) {
    const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
    const QString no = r::create_reservation(resa, kod, header("000041", first(), first()));
    // Materials are numbered in the order they are added, 001 to 003, and the interventions below
    // refer to them by these numbers. The boolean tells whether the line is ready; the last text
    // is the remark that ends up in the planning memo.
    r::add_material(resa, no, {"REF-A", "A", "000001", "ORTHOMED", true, "APPELER\r\nLE BLOC"});
    r::add_material(resa, no, {"REF-B", "B", "000001", "ORTHOMED", true, "N"});
    r::add_material(resa, no, {"REF-C", "C", "000002", "ARTICULA", false, ""});
    // An intervention has five material slots; unused ones stay empty.
    const std::array<QString, 5> ab = {"001", "002", "", "", ""};
    r::add_intervention(resa, no, {first(), "C01", "DR MARTIN", ab});                       // first day: in
    r::add_intervention(resa, no, {dayOfMonth(-1), "C01", "DR MARTIN", ab});                // last month: out
    r::add_intervention(resa, no, {dayOfMonth(9), "C02", "DR DURAND", ab});
    r::add_intervention(resa, no, {dayOfMonth(9), "C02", "DR DURAND", {"003", "", "", "", ""}});  // "N": out
    r::add_intervention(resa, no, {dayOfMonth(9), "C01", "DR MARTIN", {"002", "", "", "", ""}});
    const QString gone = r::add_intervention(resa, no, {dayOfMonth(9), "C01", "DR MARTIN", ab});
    r::delete_intervention(resa, no, gone);  // deleted, still marked ready
    r::add_intervention(resa, no, {dayOfMonth(10), "C01", "DR MARTIN", ab});
    // A reservation of the company's own numbers is outside the zone user's band.
    const QString other = r::create_reservation(resa, r::number_request(inst->data(), {"N", "X", "ADM", ""}),
                                                header("000050", first(), first()));
    r::add_material(resa, other, {"REF-Z", "Z", "000001", "ORTHOMED", true, ""});
    r::add_intervention(resa, other, {dayOfMonth(9), "C01", "DR MARTIN", {"001", "", "", "", ""}});

    const QString script = recordingScript();
    // The quotes group words and are not passed on: "deux mots" arrives as one argument, and the
    // quoted script path may hold spaces. In the second command "a;b" also arrives whole, since no
    // shell splits it at the semicolon.
    commandFile("planning_client.txt", "\"" + script + "\" client \"deux mots\" /f:Planning_Clinique.csv");
    commandFile("planning_intervention.txt", "\"" + script + "\" intervention \"a;b\"");

    auto* w = open<r::QV_resa>();
    click(w, "CmdPlanning1");
    EXPECT_EQ(messages->last(), "Le planning a été mis à jour");
    EXPECT_EQ(waitFor(inst->program() + "/args_client.txt"), "client\ndeux mots\n/f:Planning_Clinique.csv\n");
    EXPECT_EQ(waitFor(inst->program() + "/args_intervention.txt"), "intervention\na;b\n");

    // Five planned interventions of the same client give a single client line. Client 000050,
    // whose only reservation lies outside the band, has none.
    EXPECT_EQ(file("Planning_Clinique.csv"), "Code;nom;ville;type1\r\n000041;CLINIQUE DU PARC;69006 LYON;KESTRAN\r\n");
    const QString idx = no.right(7);
    const QString expected =
        "debut;heuredeb;fin;heurefin;lieu;mat;memo;index;planning;type2\r\n" +
        first() + ";08:00;" + first() + ";09:00;000041;REF-A/ REF-B;DR MARTIN -  APPELER/LE BLOC/ N;" + idx +
        "001;POSES;KESTRAN\r\n" +
        dayOfMonth(9) + ";08:00;" + dayOfMonth(9) + ";09:00;000041;REF-A/ REF-B;DR DURAND -  APPELER/LE BLOC/ N;" + idx +
        "003;POSES;KESTRAN\r\n" +
        dayOfMonth(9) + ";09:00;" + dayOfMonth(9) + ";10:00;000041;REF-B;DR MARTIN -  N;" + idx + "005;POSES;KESTRAN\r\n" +
        dayOfMonth(9) + ";10:00;" + dayOfMonth(9) + ";11:00;000041;SUPPRIME;SUPPRIME - SUPPRIME;" + idx +
        "006;POSES;KESTRAN\r\n" +
        dayOfMonth(10) + ";08:00;" + dayOfMonth(10) + ";09:00;000041;REF-A/ REF-B;DR MARTIN -  APPELER/LE BLOC/ N;" + idx +
        "007;POSES;KESTRAN\r\n";
    EXPECT_EQ(QString::fromLatin1(file("Planning_Intervention.csv")), expected);
    EXPECT_EQ(field("select count(*) from strplanning"), "5");
    // The table keeps the raw text: a space before each item and the line break inside the remark.
    // The file drops the leading space of the references and turns the break into a slash. The
    // memo keeps its space after "DR MARTIN - ", which gives the two spaces expected above.
    EXPECT_EQ(field("select pla_mat_ref || '|' || pla_memo from strplanning where pla_resa_lig = ?", {idx + "001"}),
              " REF-A/ REF-B| APPELER\r\nLE BLOC/ N");
}

TEST_F(ResaPlanning, NoSlotEndsAfterElevenAtNightAndAMissingCommandFileIsSaid) {
    const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
    const QString no = r::create_reservation(resa, kod, header("000041", first(), first()));
    r::add_material(resa, no, {"", "A", "000001", "ORTHOMED", true, ""});
    // From 08:00 to 23:00 there is room for 15 one-hour slots, so 17 interventions on one day
    // leave 2 unplanned, the number in the first message.
    for (int i = 0; i < 17; ++i) r::add_intervention(resa, no, {dayOfMonth(3), "C01", "DR MARTIN", {"001", "", "", "", ""}});
    // Has to exist before the export runs: it collects the requested programs and arguments for
    // the checks below.
    process::RecordingStarter starter;
    // Only the client command is written. The missing intervention file is reported, yet the
    // client command is still started, which explains the one request expected.
    commandFile("planning_client.txt", "planning-import --clients");
    QStringList said;
    const int rows = r::export_planning(resa, mondrel, r::scope_from_context(), {inst->users() + "kod/", inst->program()},
                                        QDate::currentDate(), [&](const QString& m) { said << m; });
    EXPECT_EQ(rows, 15);
    EXPECT_EQ(field("select max(pla_heure_fin) from strplanning"), "23:00");
    EXPECT_EQ(field("select count(*) from strplanning where pla_mat_ref = 'non renseigne'"), "15");
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[0].contains("2 intervention(s) non planifiée(s)")) << said[0].toStdString();
    EXPECT_EQ(said[1], "le fichier: " + QDir::toNativeSeparators(inst->program() + "/planning_intervention.txt") +
                           " n'existe pas -- MAJ non effectuée");
    ASSERT_EQ(starter.requests().size(), 1u);
    EXPECT_EQ(starter.requests()[0].program, "planning-import");
    EXPECT_EQ(starter.requests()[0].arguments, QStringList{"--clients"});

    // Nothing ready: the message, the table and files left as they were.
    resa.execute("update strintervention set int_ok_planning = 'N'");
    said.clear();
    // The return value is the number of planned rows, 0 here. The 15 rows of the first export
    // remain in the table and the starter still counts one request, so this early end comes before
    // both the table is cleared and any command is started.
    EXPECT_EQ(r::export_planning(resa, mondrel, r::scope_from_context(), {inst->users() + "kod/", inst->program()},
                                 QDate::currentDate(), [&](const QString& m) { said << m; }),
              0);
    EXPECT_EQ(said, QStringList{"aucune intervention est planifiée à une date ultérieure au début du mois en cours "});
    EXPECT_EQ(field("select count(*) from strplanning"), "15");
    EXPECT_EQ(starter.requests().size(), 1u);
}

// The planning tool reads its files as they are written: a reference that begins like a
// formula keeps its text, without the apostrophe a spreadsheet file would take.
TEST_F(ResaPlanning, AReferenceThatBeginsLikeAFormulaIsWrittenAsTyped) {
    const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
    const QString no = r::create_reservation(resa, kod, header("000041", first(), first()));
    // Both the reference and the remark begin with a formula sign, so the search for an apostrophe
    // in the whole file covers the two columns.
    r::add_material(resa, no, {"-REF=1", "A", "000001", "ORTHOMED", true, "=SOMME"});
    r::add_intervention(resa, no, {first(), "C01", "DR MARTIN", {"001", "", "", "", ""}});
    process::RecordingStarter starter;
    QStringList said;
    // No command file exists in this test, and the intervention file is expected all the same:
    // writing the CSV does not depend on the commands. The messages are collected but not checked.
    r::export_planning(resa, mondrel, r::scope_from_context(), {inst->users() + "kod/", inst->program()},
                       QDate::currentDate(), [&](const QString& m) { said << m; });
    const QString written = QString::fromLatin1(file("Planning_Intervention.csv"));
    // The semicolons on both sides make this match the complete field, with nothing added before
    // or after the reference.
    EXPECT_TRUE(written.contains(";-REF=1;")) << written.toStdString();
    EXPECT_FALSE(written.contains("'")) << written.toStdString();
}

// A pipe or a link in the place of a command file is refused at once, the file named: the export
// neither waits on the pipe nor starts the command of a file elsewhere.
TEST_F(ResaPlanning, APipeOrALinkInThePlaceOfACommandFileIsRefusedAtOnce) {
    const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
    const QString no = r::create_reservation(resa, kod, header("000041", first(), first()));
    r::add_material(resa, no, {"REF-A", "A", "000001", "ORTHOMED", true, ""});
    r::add_intervention(resa, no, {first(), "C01", "DR MARTIN", {"001", "", "", "", ""}});
    const QString path = inst->program() + "/planning_client.txt";
    // Lies one level above the program folder and holds a valid command, so a link that was
    // followed would show up as a start request.
    const QString elsewhere = inst->program() + "/../ailleurs_client.txt";
    {
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("planning-import --ailleurs\r\n");
    }
    struct Case {
        const char* what;
        bool pipe;
        QString said;
    };
    const std::vector<Case> cases = {
        {"pipe", true, "n'est pas un fichier ordinaire (tube ou périphérique) : il n'est pas lu"},
        {"link", false, "est un lien vers un autre fichier : il n'est pas lu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case puts its own object under the same name, and both mkfifo and QFile::link fail
        // when the name is taken. Removing a link deletes the link, not its target.
        QFile::remove(path);
        if (c.pipe) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            ASSERT_TRUE(QFile::link(elsewhere, path));
        }
        // This second file is an ordinary, valid one. Since no request at all is expected, a
        // refused client file also holds back the intervention command.
        commandFile("planning_intervention.txt", "planning-import --interventions");
        process::RecordingStarter starter;
        QStringList said;
        QElapsedTimer clock;
        clock.start();
        {
            // Opening a pipe for reading normally blocks until a writer opens it, so an export
            // that did so would hang the test. The watch reports through unblocked() whether it
            // had to release such a wait, and its block ends before the time is checked.
            const PipeWatch watch(path, 20);
            r::export_planning(resa, mondrel, r::scope_from_context(), {inst->users() + "kod/", inst->program()},
                               QDate::currentDate(), [&](const QString& m) { said << m; });
            EXPECT_FALSE(watch.unblocked()) << "the export waited on the pipe";
        }
        EXPECT_LT(clock.elapsed(), 15000);
        // One message only: the refusal of the client file is not followed by a second one about
        // the intervention file.
        ASSERT_EQ(said.size(), 1) << said.join(" | ").toStdString();
        EXPECT_TRUE(said[0].startsWith(
            QStringLiteral("Le fichier « planning_client.txt » du dossier du programme %1").arg(c.said)))
            << said[0].toStdString();
        EXPECT_TRUE(said[0].endsWith(" -- MAJ non effectuée")) << said[0].toStdString();
        EXPECT_TRUE(starter.requests().empty());
    }
}

}  // namespace
}  // namespace kv::test::resa
