// Two sign-ins of one user on one installation: the reception window's work rows are each
// desk's own, so that one desk's validation writes back its own intervention's entries, never
// those the other desk opened meanwhile.
#include "data/desk_work.h"
#include "tests/reservation/resa_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

namespace kv::test::resa {
namespace {

class ResaDesks : public ResaCompany {
protected:
    // Reservation with three materials; intervention 001 uses 001 and 002, intervention 002
    // uses 001 and 003.
    void SetUp() override {
        ResaCompany::SetUp();
        const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
        no = r::create_reservation(resa, kod, header("000041", "01/12/2026", "15/12/2026"));
        r::add_material(resa, no, {"REF-A", "ANCILLAIRE", "000001", "ORTHOMED", true, ""});
        r::add_material(resa, no, {"REF-B", "MOTEUR", "000002", "ARTICULA", true, ""});
        r::add_material(resa, no, {"REF-C", "IMPLANTS", "000001", "ORTHOMED", true, ""});
        first = r::add_intervention(resa, no, {"20/12/2026", "C01", "DR MARTIN", {"001", "002", "", "", ""}});
        second = r::add_intervention(resa, no, {"21/12/2026", "C02", "DR DURAND", {"001", "003", "", "", ""}});
    }

    // The window on the reservation's card, then the entry of one intervention.
    ui::DataGrid* openIntervention(r::QV_resa_mat* w, const QString& lig) {
        double_click_cell(find<ui::DataGrid>(w, "DBGrid2"), 0, 0);
        auto* inter = find<ui::DataGrid>(w, "DBGrid3");
        int row = -1;
        for (int i = 0; i < inter->rowCountShown(); ++i)
            if (inter->valueAt(i, "int_resa_lig").toString() == lig) row = i;
        if (row < 0) return nullptr;
        double_click_cell(inter, row, 0);
        return find<ui::DataGrid>(w, "DBGrid1");
    }
    // The loan confirmation of the first material of an intervention, through the window.
    void confirm(r::QV_resa_mat* w, const QString& lig, const QString& number, const QString& date) {
        ui::DataGrid* work = openIntervention(w, lig);
        ASSERT_NE(work, nullptr);
        ASSERT_EQ(work->valueAt(0, "mat_num").toString(), "001");
        work->editCell(0, "mat_acc", number);
        work->editCell(0, "dat_acc", date);
        click(w, "cmdvalide");
        ASSERT_FALSE(find<QGroupBox>(w, "Frame2")->isVisible());
    }
    QString stored(const QString& lig) {
        return field("select int_resa_mat1 || '|' || int_acc_pret1 || '|' || int_acc_dat1 || '|' || int_resa_mat2 || '|' || "
                     "int_acc_pret2 from strintervention where int_resa_num = ? and int_resa_lig = ?",
                     {no, lig});
    }
    QStringList shownRows(ui::DataGrid* work) {
        QStringList out;
        for (int i = 0; i < work->rowCountShown(); ++i)
            out << work->valueAt(i, "mat_num").toString() + "|" + work->valueAt(i, "mat_acc").toString() + "|" +
                       work->valueAt(i, "dat_acc").toString();
        return out;
    }

    QString no, first, second;
};

TEST_F(ResaDesks, AValidationWritesBackItsOwnDesksInterventionWhileAnotherDeskOpensAnother) {
    const QString helper = QCoreApplication::applicationDirPath() + "/kv_resa_desk";
    ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    auto* w = open<r::QV_resa_mat>();
    confirm(w, first, "CONF-A", "20/12/2026");
    confirm(w, second, "CONF-B", "21/12/2026");
    ASSERT_EQ(stored(first), "001|CONF-A|20/12/2026|002|");
    ASSERT_EQ(stored(second), "001|CONF-B|21/12/2026|003|");

    // Desk 1 opens intervention 001.
    ui::DataGrid* work = openIntervention(w, first);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(shownRows(work), (QStringList{"001|CONF-A|20/12/2026", "002||"}));

    // Desk 2, the same user in another process, opens intervention 002 of the same reservation.
    const QString go = QDir(inst->data()).filePath("desk2-go");
    QProcess desk2;
    desk2.start(helper, {"loans", inst->data(), gv().chemin_user, no, second, go});
    ASSERT_TRUE(desk2.waitForStarted());
    const QDeadlineTimer deadline(120000);
    while (!desk2.canReadLine() && desk2.state() == QProcess::Running && !deadline.hasExpired()) desk2.waitForReadyRead(100);
    ASSERT_EQ(desk2.readLine().trimmed(), "filled") << desk2.readAllStandardError().toStdString();

    // Desk 1 validates without a change: its own intervention keeps its own confirmation.
    messages->clear();
    click(w, "cmdvalide");
    EXPECT_EQ(messages->texts(), QStringList());
    EXPECT_FALSE(find<QGroupBox>(w, "Frame2")->isVisible());
    EXPECT_EQ(stored(first), "001|CONF-A|20/12/2026|002|");
    EXPECT_EQ(stored(second), "001|CONF-B|21/12/2026|003|");

    // Desk 2 still reads its own rows back.
    QFile(go).open(QIODevice::WriteOnly);
    if (desk2.state() != QProcess::NotRunning) ASSERT_TRUE(desk2.waitForFinished(120000));
    EXPECT_EQ(desk2.exitCode(), 0) << desk2.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(desk2.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"001|CONF-B|21/12/2026|", "003|||"}));

    // The same steps at one desk: its validation of 001 again, then 002 opened and validated.
    work = openIntervention(w, first);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(shownRows(work), (QStringList{"001|CONF-A|20/12/2026", "002||"}));
    click(w, "cmdvalide");
    work = openIntervention(w, second);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(shownRows(work), (QStringList{"001|CONF-B|21/12/2026", "003||"}));
    click(w, "cmdvalide");
    EXPECT_EQ(stored(first), "001|CONF-A|20/12/2026|002|");
    EXPECT_EQ(stored(second), "001|CONF-B|21/12/2026|003|");
    // The user's own work file is left as it was: each desk works on its copy.
    EXPECT_EQ(db::Database::open(gv().chemin_user + "resa/tri_resa.mdb").scalar("select count(*) from strtri").toInt(), 0);
}

// A desk's copy goes with its process; the copy of a process of this workstation that is gone
// is removed by the next desk that opens one.
TEST_F(ResaDesks, ADesksCopyGoesWithItsProcess) {
    const QString helper = QCoreApplication::applicationDirPath() + "/kv_resa_desk";
    const QString desks = gv().chemin_user + "postes";
    QProcess desk2;
    desk2.start(helper, {"loans", inst->data(), gv().chemin_user, no, second});
    ASSERT_TRUE(desk2.waitForFinished(120000));
    EXPECT_EQ(desk2.exitCode(), 0) << desk2.readAllStandardError().toStdString();
    EXPECT_EQ(QDir(desks).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());

    // A folder left by a process that stopped without its end.
    QProcess gone;
    gone.start("true", {});
    ASSERT_TRUE(gone.waitForStarted(60000));
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished(60000));
    const QString mine = QDir(data::desk_folder(gv().chemin_user)).dirName();
    const QString left = mine.left(mine.lastIndexOf('-') + 1) + QString::number(pid);
    ASSERT_TRUE(QDir(desks).mkpath(left + "/resa"));
    auto* w = open<r::QV_resa_mat>();
    ASSERT_NE(openIntervention(w, first), nullptr);
    EXPECT_EQ(QDir(desks).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{mine});
    click(w, "cmdannule");
}


// A reservation deleted at another desk while this desk types a loan confirmation on one of its
// interventions takes no loan: the validation is refused, the reservation named, nothing is
// written, and the window goes back to the list.
TEST_F(ResaDesks, ALoanUnderAReservationDeletedAtAnotherDeskIsRefused) {
    const QString helper = QCoreApplication::applicationDirPath() + "/kv_resa_desk";
    ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    auto* w = open<r::QV_resa_mat>();
    ui::DataGrid* work = openIntervention(w, first);
    ASSERT_NE(work, nullptr);
    work->editCell(0, "mat_acc", "CONF-LATE");
    work->editCell(0, "dat_acc", "20/12/2026");

    QProcess desk2;
    desk2.start(helper, {"delete", inst->data(), no});
    ASSERT_TRUE(desk2.waitForFinished(120000));
    ASSERT_EQ(desk2.exitCode(), 0) << desk2.readAllStandardError().toStdString();
    ASSERT_EQ(desk2.readAllStandardOutput().trimmed(), "ok");

    messages->clear();
    click(w, "cmdvalide");
    EXPECT_EQ(messages->texts(),
              QStringList{"La réservation " + no + " a été supprimée sur un autre poste depuis son affichage : rien n'est enregistré."});
    EXPECT_FALSE(find<QGroupBox>(w, "Frame2")->isVisible());
    EXPECT_FALSE(find<QGroupBox>(w, "Frame1")->isVisible());
    EXPECT_EQ(field("select count(*) from strintervention where int_resa_num = ? and int_acc_pret1 = 'CONF-LATE'", {no}), "0");
}

}  // namespace
}  // namespace kv::test::resa
