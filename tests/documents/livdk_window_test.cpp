// The delivery-note extraction: notes typed and gathered, the movement file written at the
// end, and that file read back by the supplier-delivery import.
#include "documents/QV_livdk.h"
#include "documents/delivery_note_file.h"
#include "documents/line_commit.h"
#include "platform/ui/datagrid.h"
#include "tests/documents/entered_units.h"
#include "purchasing/gesfouliv_import.h"
#include "shell/QV_variable.h"
#include "tests/support/pipe_watch.h"
#include "tests/support/support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <sys/stat.h>
#include <gtest/gtest.h>

using kv::gv;
using kv::test::click;
using kv::test::find;
using kv::test::type_into;
using kv::ui::Answer;

namespace {

class Livdk : public ::testing::Test {
protected:
    void SetUp() override { start("QX", "ORTHO SUD"); }
    void start(const char* code, const char* name) {
        messages.reset();
        inst.reset();
        kv::test::reset_context();
        inst = std::make_unique<kv::test::Installation>(code, name);
        inst->signIn();
        messages = std::make_unique<kv::test::ScriptedMessages>();
        const auto m = inst->open("mondrel.mdb");
        m.execute("insert or replace into strparam (cod_par, num_par, lib_par) values ('D', '001', 'DEPOT')");
        for (const char* ref : {"AAA-01", "BBB-02"})
            m.execute("insert into strarticle (art_ref, art_li1, art_typ, art_ste, art_aig, art_fou, art_pv1, art_tar, "
                      "art_typste) values (?, 'IMPLANT', 'N', 'N', 'O', '000001', 600, 'H', '0')",
                      {QString::fromLatin1(ref)});
    }
    void TearDown() override {
        delete w.data();
        messages.reset();
        inst.reset();
    }
    // A delivery note: its header, one line through the line commit, and its units, entered into
    // stock and then placed on the note as the note's tracked line leaves them.
    void note(const char* number, std::vector<std::pair<const char*, const char*>> units, bool withLine = true) {
        const QString no = QString::fromLatin1(number);
        const auto k = inst->open("bonliv.mdb");
        k.execute("insert into strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_mon) values "
                  "('2024', ?, '000', '000001', 'CLINIQUE, DU PARC', 'EUR')", {no});
        if (withLine) {
            kv::documents::DocumentHeader h;
            h.kind = "LIV";
            h.docNo = no;
            h.docDate = "12/03/2024";
            h.client = "000001";
            h.depot = "001";
            kv::documents::LineEntry e;
            e.ref = "AAA-01";
            e.aig = "K";
            e.qtel = QString::number(units.size());
            kv::documents::add_untracked_line(k, h, 1, e);
        }
        const auto m = inst->open("mondrel.mdb");
        for (auto [ref, lot] : units) {
            kv::products::StockEntry e = kv::test::followup::delivered_entry(QString::fromLatin1(ref), 1, "001",
                                                                              QString::fromLatin1(lot));
            e.salePrice = 612.5;
            e.lpp = "3102170";
            e.homologation = "CE0123";
            const QStringList numbers = kv::test::followup::enter_units(*inst, e);
            ASSERT_EQ(numbers.size(), 1);
            m.execute("update strproduit set tes_vte = 'L', num_vte = ?, dat_vte = '12/03/2024', clt_dep = '000001', "
                      "nom_dep = 'CLINIQUE, ' where imm_art = ?",
                      {no, numbers.first()});
        }
    }
    kv::documents::QV_livdk* open() {
        auto* win = new kv::documents::QV_livdk;
        w = win;
        win->show();
        return win;
    }
    void gather(const char* typed) {
        type_into(w, "txtchoix", typed);
        kv::test::leave_focus(find<QWidget>(w, "txtchoix"));
        click(w, "Cmdok");
    }
    QStringList fileLines(const QString& path) const {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList l = QString::fromLatin1(f.readAll()).split("\r\n");
        return l;
    }
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<kv::test::Installation> inst;
    std::unique_ptr<kv::test::ScriptedMessages> messages;
    QPointer<QWidget> w;
};

TEST_F(Livdk, TheNumberTypedIsPaddedAndZeroIsEmptied) {
    open();
    type_into(w, "txtchoix", "12");
    kv::test::leave_focus(find<QWidget>(w, "txtchoix"));
    EXPECT_EQ(find<QLineEdit>(w, "txtchoix")->text(), "000012");
    type_into(w, "txtchoix", "0");
    kv::test::leave_focus(find<QWidget>(w, "txtchoix"));
    EXPECT_EQ(find<QLineEdit>(w, "txtchoix")->text(), "");
}

TEST_F(Livdk, TwoNotesGiveOneFileThatTheDeliveryImportReads) {
    note("000123", {{"BBB-02", "L2"}, {"AAA-01", "L1"}});
    note("000124", {{"AAA-01", "L3"}});
    open();
    gather("123");
    gather("124");
    EXPECT_EQ(find<kv::ui::DataGrid>(w, "DBGrid4")->rowCountShown(), 3);
    EXPECT_TRUE(messages->texts().isEmpty());
    click(w, "Cmdfin");
    flush();
    EXPECT_TRUE(w.isNull());
    const QString path = QDir(inst->data()).filePath("Mvtbl000123.csv");
    EXPECT_EQ(messages->texts(), (QStringList{"3 produit(s) à transférer", "FICHIER " + path + "TERMINE",
                                              "Votre fichier est prêt"}));
    const QStringList lines = fileLines(path);
    ASSERT_EQ(lines.size(), 5);  // header, three units, and the end of the last line
    EXPECT_EQ(lines[0], "immat-mondrel,immat_frs,reference,lot,LPP,nho,peremption,num-ste,type-doc,no-doc,date-doc,"
                        "no-client,nom-client,P-Vente,tarif");
    QStringList order;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(lines[i].count(','), 14) << lines[i].toStdString();
        const QStringList f = lines[i].split(',');
        EXPECT_EQ(f[8], "BL");
        EXPECT_EQ(f[12], "CLINIQUE. ");  // a comma of a value would shift the import's fields
        EXPECT_EQ(f[13], "612.5");
        order << f[9] + ' ' + f[2] + ' ' + f[3];
    }
    EXPECT_EQ(order, (QStringList{"000123 AAA-01 L1", "000123 BBB-02 L2", "000124 AAA-01 L3"}));
    EXPECT_TRUE(lines[4].isEmpty());
    // The import asks for "MVTBL000123.csv" and finds the file whatever the case of its name.
    const QString found = kv::purchasing::delivery_file_path(inst->data(), "000123");
    EXPECT_EQ(QFileInfo(found).fileName(), "Mvtbl000123.csv");
    const kv::purchasing::DeliveryFile read = kv::purchasing::read_delivery_file(found);
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    ASSERT_EQ(read.rows.size(), 3u);
    EXPECT_EQ(read.rows[0].reference, "AAA-01");
    EXPECT_EQ(read.rows[0].lot, "L1");
    EXPECT_EQ(read.rows[2].note, "000124");
}

TEST_F(Livdk, RefusedNotesAddNothing) {
    note("000123", {{"AAA-01", "L1"}});
    note("000130", {}, false);  // a header and its placeholder line only
    open();
    gather("999");
    gather("130");
    gather("123");
    gather("123");  // twice in one run: its units would go twice into the file
    EXPECT_EQ(messages->texts(), (QStringList{"Bon Livraison inconnu", "Aucune ligne sur ce Bon Livraison",
                                              "Le Bon Livraison 000123 est déjà dans le fichier à transférer : il n'est "
                                              "pas intégré une seconde fois"}));
    EXPECT_EQ(find<kv::ui::DataGrid>(w, "DBGrid4")->rowCountShown(), 1);
    messages->clear();
    click(w, "Cmdfin");
    // The first note whose header was found names the file, even without lines.
    EXPECT_TRUE(QFile::exists(QDir(inst->data()).filePath("Mvtbl000130.csv")));
    EXPECT_EQ(messages->texts().first(), "1 produit(s) à transférer");
}

// A note whose units were all invoiced since it was written has nothing to give: OK takes
// nothing and says nothing, the box is emptied for the next note; a note with units left is
// taken after it, and the file holds its units alone.
TEST_F(Livdk, ANoteWhoseUnitsAreAllInvoicedTakesNothingAndSaysNothing) {
    note("000140", {{"AAA-01", "L1"}, {"AAA-01", "L2"}});
    note("000141", {{"AAA-01", "L3"}});
    inst->open("mondrel.mdb").execute("update strproduit set tes_vte = 'O' where num_vte = '000140'");
    open();
    gather("140");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(find<kv::ui::DataGrid>(w, "DBGrid4")->rowCountShown(), 0);
    EXPECT_EQ(find<QLineEdit>(w, "txtchoix")->text(), "");
    EXPECT_EQ(w->focusWidget(), find<QLineEdit>(w, "txtchoix"));
    EXPECT_EQ(kv::test::desk_work("tripro.mdb").scalar("select count(*) from tripro").toInt(), 0);
    gather("141");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(find<kv::ui::DataGrid>(w, "DBGrid4")->rowCountShown(), 1);
    click(w, "Cmdfin");
    flush();
    // The first note found names the file, even one that gave no unit.
    const QStringList lines = fileLines(QDir(inst->data()).filePath("Mvtbl000140.csv"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].split(',')[9], "000141");
    EXPECT_EQ(messages->texts().first(), "1 produit(s) à transférer");
}

// The work table is emptied at each opening: a note written to its movement file before the
// program was started again is refused all the same, naming the file, which stays as it was.
TEST_F(Livdk, ANoteExtractedBeforeARestartIsRefusedAndItsFileKept) {
    note("000003", {{"AAA-01", "L1"}});
    note("000004", {{"BBB-02", "L2"}});
    open();
    gather("3");
    click(w, "Cmdfin");
    flush();
    const QString first = QDir(inst->data()).filePath("Mvtbl000003.csv");
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    f.close();

    // The program started again: a fresh window, an empty work table, no note of the run.
    kv::test::reset_context();
    inst->signIn();
    messages->clear();
    open();
    gather("3");
    EXPECT_EQ(messages->texts(), QStringList{"Le Bon Livraison 000003 est déjà dans le fichier Mvtbl000003.csv : il n'est "
                                             "pas intégré une seconde fois"});
    EXPECT_EQ(find<kv::ui::DataGrid>(w, "DBGrid4")->rowCountShown(), 0);
    gather("4");
    EXPECT_EQ(find<kv::ui::DataGrid>(w, "DBGrid4")->rowCountShown(), 1);
    messages->clear();
    click(w, "Cmdfin");
    flush();
    EXPECT_EQ(messages->texts().first(), "1 produit(s) à transférer");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), written);
    const QStringList lines = fileLines(QDir(inst->data()).filePath("Mvtbl000004.csv"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].split(',')[9], "000004");
}

// An end with nothing gathered writes no movement file at all, not even after a refused note.
TEST_F(Livdk, AnEndWithoutGatheringWritesNoFile) {
    note("000130", {}, false);  // a header and its placeholder line only
    for (const char* refused : {"", "130"}) {
        SCOPED_TRACE(refused);
        messages->clear();
        open();
        if (*refused) gather(refused);
        messages->clear();
        click(w, "Cmdfin");
        flush();
        EXPECT_EQ(messages->texts(), QStringList{"Aucune ligne à transférer"});
        EXPECT_EQ(QDir(inst->data()).entryList({"Mvtbl*.csv"}, QDir::Files), QStringList());
    }
}

// The number typed and the button clicked without leaving the box: the number is the one the
// leave rule gives ("3" is the note 000003), and the note is gathered.
TEST_F(Livdk, ANumberTypedThenOkWithoutLeavingTheBoxIsPadded) {
    note("000003", {{"AAA-01", "L1"}});
    open();
    type_into(w, "txtchoix", "3");
    find<QPushButton>(w, "Cmdok")->click();
    EXPECT_EQ(messages->texts(), QStringList());
    EXPECT_EQ(find<kv::ui::DataGrid>(w, "DBGrid4")->rowCountShown(), 1);
    // "0" is no note: the box is emptied, nothing is looked up.
    type_into(w, "txtchoix", "0");
    find<QPushButton>(w, "Cmdok")->click();
    EXPECT_EQ(messages->texts(), QStringList());
    EXPECT_TRUE(find<QLineEdit>(w, "txtchoix")->text().isEmpty());
    click(w, "Cmdfin");
    flush();
    EXPECT_TRUE(QFile::exists(QDir(inst->data()).filePath("Mvtbl000003.csv")));
}

TEST_F(Livdk, TheLotFieldFallsBackOnTheGrouping) {
    const auto t = kv::test::desk_work("tripro.mdb");
    struct Case {
        QVariant lot, grouping;
        const char* expected;
    };
    const Case cases[] = {{"A12", "G1", "A12"}, {"  ", "G1", "G1"}, {"  ", "  ", "  "}, {QVariant(), "G2", "G2"},
                          {QVariant(), QVariant(), ""}};
    int i = 0;
    for (const Case& c : cases)
        t.execute("insert into tripro (imm_art, ref_art, num_vte, lot_art, reg_art) values (?, 'R', ?, ?, ?)",
                  {QString::number(i), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), c.lot, c.grouping}), ++i;
    kv::db::Recordset rs = t.openRecordset("select * from tripro order by num_vte");
    const QStringList lines = QString::fromLatin1(kv::documents::delivery_note::movement_file(rs)).split("\r\n");
    for (int k = 0; k < i; ++k) EXPECT_EQ(lines[k + 1].split(',')[3], cases[k].expected) << k;
}

TEST_F(Livdk, VeldrinMovesTheFileToThePartnerFolderOnYes) {
    start("QX", "VELDRIN");
    const QString partner = QDir(inst->program()).filePath("partenaire");
    QDir().mkpath(partner);
    QFile startup(QDir(inst->program()).filePath("HALDERWYN.BL"));
    ASSERT_TRUE(startup.open(QIODevice::WriteOnly));
    startup.write((partner + "/  \r\n").toLatin1());
    startup.close();
    note("000123", {{"AAA-01", "L1"}});
    open();
    gather("123");
    messages->answer(Answer::Ok);
    messages->answer(Answer::Ok);
    messages->answer(Answer::Ok);
    messages->answer(Answer::Yes);
    click(w, "Cmdfin");
    EXPECT_FALSE(QFile::exists(QDir(inst->data()).filePath("Mvtbl000123.csv")));
    EXPECT_TRUE(QFile::exists(QDir(partner).filePath("Mvtbl000123.csv")));
    EXPECT_EQ(messages->texts()[3], "Enregistrement du fichier sur Halderwyn ? ");
}

// A pipe or a link in the place of the partner folder's file is refused as the window opens,
// the file named: the window neither waits on the pipe nor takes the folder a file elsewhere names.
TEST_F(Livdk, APipeOrALinkInThePlaceOfThePartnerFolderFileIsRefusedAtOnce) {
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
        delete w.data();
        start("QX", "VELDRIN");
        const QString path = QDir(inst->program()).filePath("HALDERWYN.BL");
        QFile::remove(path);
        if (c.pipe) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            const QString elsewhere = inst->program() + "/../ailleurs.BL";
            QFile f(elsewhere);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write((inst->program() + "/../\r\n").toLatin1());
            f.close();
            ASSERT_TRUE(QFile::link(elsewhere, path));
        }
        QElapsedTimer clock;
        clock.start();
        {
            const kv::test::PipeWatch watch(path, 20);
            open();
            EXPECT_FALSE(watch.unblocked()) << "the window waited on the pipe";
        }
        EXPECT_LT(clock.elapsed(), 15000);
        const QString expected = QStringLiteral("Le fichier « HALDERWYN.BL » du dossier du programme %1").arg(c.said);
        ASSERT_EQ(messages->texts().size(), 1) << messages->texts().join(" | ").toStdString();
        EXPECT_TRUE(messages->texts()[0].contains(expected)) << messages->texts()[0].toStdString();
    }
}

}  // namespace
