// The transfer window driven as the operator does: a date, "&Ok", "&Transfert", the questions
// of the export; the journal, the marks, the export files and the printed pages are checked.
#include "tests/editions/pdf_words.h"
#include "tests/accounting/trsfac_fixture.h"

#include <QTest>

#include "accounting/trsfac_copy.h"
#include "accounting/trsfac_print.h"
#include "accounting/trsfac_transfer.h"
#include "data/entries_in_progress.h"
#include "data/settings.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/progress.h"
#include "shell/window_registry.h"
#include "tests/support/entry_desk.h"
#include "tests/support/laptop_screen.h"

#include <QPointer>
#include <QTest>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeZone>
#include <map>

using namespace kv::test;
namespace acc = kv::accounting;
namespace print = kv::print;

namespace {

const QString kReplaceRunOne =
    QStringLiteral("Le dossier de la comptabilité contient déjà le fichier sam.TXT du transfert n° 1 du ");

class TrsfacWindow : public ::testing::Test {
protected:
    void open(const QString& code, const QString& name = QStringLiteral("SOCIETE TEST")) {
        co_ = std::make_unique<AccountingCompany>(code, name);
    }
    void start() {
        w_ = new acc::QV_trsfac;
        w_->show();
        settle();
    }
    // From the window's first state to the ready state with the date typed.
    void select(const QString& digits = QStringLiteral("31032024")) {
        if (find<QWidget>(w_, QStringLiteral("cmdnew"))->isVisible() &&
            !find<QWidget>(w_, QStringLiteral("Frame1"))->isVisible())
            click(w_, QStringLiteral("cmdnew"));
        type_into(w_, QStringLiteral("Mskdat"), digits);
        click(w_, QStringLiteral("Cmdok"));
    }
    void transfer() {
        click(w_, QStringLiteral("cmdvalide"));
        settle();
    }
    // Every piece of the journal balances to the cent.
    void expectBalancedPieces() {
        std::map<int, qint64> gap;
        for (const acc::JournalEntry& e : acc::read_journal(co_->compta))
            gap[e.pie] += (e.cod == QLatin1String("D") ? 1 : -1) * acc::to_cents(e.mon);
        for (const auto& [piece, g] : gap) EXPECT_EQ(g, 0) << "piece " << piece;
    }
    std::vector<int> pieces() {
        std::vector<int> out;
        for (const acc::JournalEntry& e : acc::read_journal(co_->compta))
            if (out.empty() || out.back() != e.pie) out.push_back(e.pie);
        return out;
    }

    std::unique_ptr<AccountingCompany> co_;
    print::RecordingScope recording_;
    print::ScriptedPrintDialog dialog_;
    AnswersByText messages_;
    QPointer<acc::QV_trsfac> w_;
};

struct PackageCase {
    const char* code;
    const char* file;
    const char* expected;
    const char* endMessage;
};

class TrsfacPackages : public TrsfacWindow, public ::testing::WithParamInterface<PackageCase> {};

TEST_P(TrsfacPackages, TransferWritesBalancedPiecesMarksAndTheFileWorkedByHand) {
    const PackageCase& c = GetParam();
    open(QLatin1String(c.code));
    co_->fillStandard();
    start();
    select();
    ASSERT_TRUE(find<QWidget>(w_, QStringLiteral("cmdvalide"))->isVisible());
    // The grid lists the invoices up to the date and leaves them as they are.
    auto* grid = find<kv::ui::DataGrid>(w_, QStringLiteral("DBGrid1"));
    EXPECT_FALSE(grid->editable());
    EXPECT_EQ(grid->rowCountShown(), 4);
    transfer();

    EXPECT_EQ(co_->userFile(QLatin1String(c.file)), expected_file(QLatin1String(c.expected)));
    expectBalancedPieces();
    EXPECT_EQ(pieces(), (std::vector<int>{1, 2, 3}));  // the unbalanced piece 4 is not kept
    for (const char* no : {"000101", "000102", "000103"}) EXPECT_EQ(co_->mark(QLatin1String(no)), "T") << no;
    EXPECT_EQ(co_->mark(QStringLiteral("000104")), "N");  // unbalanced: waits, reported
    EXPECT_EQ(co_->mark(QStringLiteral("000105")), "N");  // after the date
    const QStringList texts = messages_.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Les factures suivantes ne sont pas transférées, leur écriture n'est pas "
                                              "équilibrée : 000104. Elles restent à transférer.")))
        << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QLatin1String(c.endMessage)));
    EXPECT_TRUE(texts.contains(kAskJournal));

    // The lines of the unbalanced piece are on the first page, under the title.
    const print::Recording& rec = recording_.recording();
    const print::PrintOp* title = rec.findText(acc::kUnbalancedTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y, 200);
    EXPECT_EQ(title->font.name, "Courier New");
    EXPECT_EQ(title->font.size, 12);
    const print::PrintOp* first = rec.findTextContaining(QStringLiteral("000104"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->y, 700);
    EXPECT_EQ(first->x, 0);
    EXPECT_TRUE(first->text.endsWith(QStringLiteral(" 28/03/2024 D 130"))) << first->text.toStdString();
    settle();
    EXPECT_TRUE(w_.isNull());  // the export closes the window
}

INSTANTIATE_TEST_SUITE_P(
    Exports, TrsfacPackages,
    ::testing::Values(PackageCase{"JX", "ExportecrituresAPI.txt", "ciel_JX.txt", "FICHIER ExportecrituresAPI.txt TERMINE"},
                      PackageCase{"KJ", "ECRIT.TXT", "ccmx_KJ.txt", "FICHIER CCMX TERMINE"},
                      PackageCase{"ZK", "sage.TXT", "sage_ZK.txt", "FICHIER sage TERMINE"},
                      PackageCase{"QX", "sam.TXT", "sam_QX.txt", "FICHIER sage TERMINE"}),
    [](const ::testing::TestParamInfo<PackageCase>& i) { return std::string(i.param.code); });

// The date shows with its month's name out of the box, on every focus loss; the selection
// reads the typed form.
TEST_F(TrsfacWindow, TheDateShowsItsMonthNameOutOfTheBox) {
    open(QStringLiteral("JX"));
    co_->fillStandard();
    start();
    if (!find<QWidget>(w_, QStringLiteral("Frame1"))->isVisible()) click(w_, QStringLiteral("cmdnew"));
    auto* box = find<kv::ui::DateEdit>(w_, QStringLiteral("Mskdat"));
    type_into(w_, QStringLiteral("Mskdat"), QStringLiteral("31032024"));
    EXPECT_EQ(box->shownText(), QStringLiteral("31-mars-2024"));
    EXPECT_EQ(box->text(), QStringLiteral("31/03/2024"));
    enter_and_leave(w_, QStringLiteral("Mskdat"));  // nothing typed: formatted again
    EXPECT_EQ(box->shownText(), QStringLiteral("31-mars-2024"));
    click(w_, QStringLiteral("Cmdok"));
    transfer();
    expectBalancedPieces();
}

// Return in the date does what "Ok" does: the selection of the invoices dated up to it.
TEST_F(TrsfacWindow, ReturnInTheDateStartsTheSelection) {
    open(QStringLiteral("JX"));
    co_->fillStandard();
    start();
    if (!find<QWidget>(w_, QStringLiteral("Frame1"))->isVisible()) click(w_, QStringLiteral("cmdnew"));
    auto* box = find<kv::ui::DateEdit>(w_, QStringLiteral("Mskdat"));
    ASSERT_TRUE(box->hasFocus());
    ASSERT_FALSE(find<QWidget>(w_, QStringLiteral("cmdvalide"))->isVisible());
    QTest::keyClicks(box, QStringLiteral("31032024"));
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    EXPECT_TRUE(find<QWidget>(w_, QStringLiteral("cmdvalide"))->isVisible());
    transfer();
    expectBalancedPieces();
}

TEST_F(TrsfacWindow, RedoRebuildsTheSameFileFromTheLastJournal) {
    open(QStringLiteral("JX"));
    co_->fillStandard();
    start();
    select();
    transfer();
    QFile::remove(QDir(kv::gv().chemin_user).filePath(QStringLiteral("ExportecrituresAPI.txt")));
    start();
    click(w_, QStringLiteral("cmdsage"));  // captioned SAGE, the Ciel file for JX
    settle();
    EXPECT_EQ(co_->userFile(QStringLiteral("ExportecrituresAPI.txt")), expected_file(QStringLiteral("ciel_JX.txt")));
    EXPECT_EQ(co_->compta.scalar(QStringLiteral("select count(*) from strciel")).toInt(), 16);
}

TEST_F(TrsfacWindow, ASelectionLeftWithAbandonKeepsTheLastJournal) {
    open(QStringLiteral("JX"));
    co_->fillStandard();
    start();
    select();
    transfer();
    const int entries = co_->compta.scalar(QStringLiteral("select count(*) from strecrit")).toInt();
    ASSERT_EQ(entries, 16);
    // A new selection finds 000104 and 000105; the operator leaves.
    start();
    select(QStringLiteral("30042024"));
    EXPECT_EQ(find<kv::ui::DataGrid>(w_, QStringLiteral("DBGrid1"))->rowCountShown(), 2);
    click(w_, QStringLiteral("cmdabandon"));
    settle();
    EXPECT_TRUE(w_.isNull());
    EXPECT_EQ(messages_.last(), "Transfert terminé");
    EXPECT_EQ(co_->compta.scalar(QStringLiteral("select count(*) from strecrit")).toInt(), entries);
}

TEST_F(TrsfacWindow, AnEmptyOrImpossibleDateStopsTheSelection) {
    open(QStringLiteral("KQ"));
    co_->fillStandard();
    start();
    EXPECT_EQ(dialog_.shown(), 0);  // KQ and CH print on the current printer
    ASSERT_TRUE(find<QWidget>(w_, QStringLiteral("Frame1"))->isVisible());
    click(w_, QStringLiteral("Cmdok"));
    EXPECT_EQ(messages_.last(), "date obligatoire");
    select(QStringLiteral("31022024"));
    EXPECT_EQ(messages_.last(), "date non valide");
    EXPECT_FALSE(find<QWidget>(w_, QStringLiteral("cmdvalide"))->isVisible());
    EXPECT_TRUE(find<QWidget>(w_, QStringLiteral("Frame1"))->isVisible());
}

TEST_F(TrsfacWindow, CompanyWithoutPackageKeepsTheJournalAndEndsTheTransfer) {
    open(QStringLiteral("KQ"));
    co_->fillStandard();
    start();
    select();
    transfer();
    EXPECT_EQ(messages_.last(), "Transfert terminé");
    EXPECT_TRUE(w_.isNull());
    expectBalancedPieces();
    EXPECT_EQ(pieces(), (std::vector<int>{1, 2, 3}));
    // Every company posts its client line on an account: here the client's code.
    const QVariant client =
        co_->compta.scalar(QStringLiteral("select mvt_cpt from strecrit where mvt_pie = 1 and mvt_mvt = 1"));
    EXPECT_EQ(client.toString(), "000001");
    EXPECT_EQ(co_->mark(QStringLiteral("000101")), "T");
    EXPECT_EQ(co_->mark(QStringLiteral("000104")), "N");
    for (const char* f : {"ExportecrituresAPI.txt", "ECRIT.TXT", "sage.TXT", "sam.TXT"})
        EXPECT_TRUE(co_->userFile(QLatin1String(f)).isEmpty());
    EXPECT_EQ(recording_.recording().opsOf(print::OpKind::EndDoc).size(), 1u);
}

TEST_F(TrsfacWindow, InvoicesWithoutTotalBlockTheTransfer) {
    open(QStringLiteral("JX"));
    co_->fillStandard();
    TestInvoice f;
    f.no = QStringLiteral("000099");
    f.datf = QStringLiteral("01/03/2024");
    f.ech = QStringLiteral("01/03/2024");
    f.clt = QStringLiteral("000001");
    f.nom = QStringLiteral("CLINIQUE SUD");
    f.ht = 10.0;  // fac_ttc left Null: never printed
    co_->addInvoice(f);
    start();
    select();
    EXPECT_TRUE(find<QWidget>(w_, QStringLiteral("Frame4"))->isVisible());
    EXPECT_FALSE(find<QWidget>(w_, QStringLiteral("cmdvalide"))->isVisible());
    EXPECT_EQ(find<kv::ui::DataGrid>(w_, QStringLiteral("DBGrid1"))->rowCountShown(), 1);
}

// The invoices without total say, each, which workstation has them in entry or left them so:
// the one whose entry stopped after its first line is named by its workstation and user
// folder, with the way out that does not wait for that desk (its reprint completes it); one
// that no entry records says nothing. Each shows the amount of its lines.
// Each invoice without totals names where it was left in entry: one whose entry stopped is
// completed by its reprint; one whose desk is live (here another workstation's, and a second
// process of this one) is finished at its desk: left out of the list and named. Read whole on
// the laptop screen, its client's name a long one.
TEST_F(TrsfacWindow, InvoicesWithoutTotalNameTheWorkstationThatLeftThemInEntry) {
    if (!kv::test::on_the_laptop_screen()) {
        kv::test::run_on_the_laptop_screen("TrsfacWindow.InvoicesWithoutTotalNameTheWorkstationThatLeftThemInEntry");
        return;
    }
    open(QStringLiteral("QX"));
    co_->fillStandard();
    for (const char* no : {"000097", "000098", "000099"}) {
        TestInvoice f = clinic_invoice(QLatin1String(no), QStringLiteral("01/03/2024"), QStringLiteral("01/04/2024"));
        f.nom = QStringLiteral("CENTRE HOSPITALIER REG. DU VAL");
        f.ht = 0.0;  // fac_ttc left Null
        f.lines = {{QStringLiteral("PROT01"), 70.0}, {QStringLiteral("PROT01"), 140.0}};
        co_->addInvoice(f);
    }
    co_->vente.execute(QStringLiteral("update strfacl set fac_ttc = round(fac_ht * 1.2, 2) where fac_lg <> '000'"));
    const QString here = kv::db::this_host();
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    // Read while it runs: a finished QProcess no longer tells its number.
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    ASSERT_GT(endedPid, 0);
    ASSERT_TRUE(ended.waitForFinished());
    ASSERT_TRUE(kv::data::record_entry_in_progress(kv::gv().chemin_app, QStringLiteral("poste1"), {QString(), QStringLiteral("000097")}, here, endedPid).ok);
    ASSERT_TRUE(kv::data::record_entry_in_progress(kv::gv().chemin_app, QStringLiteral("poste2"), {QString(), QStringLiteral("000099")}, QStringLiteral("PC-ACCUEIL"), 4242).ok);
    ASSERT_TRUE(kv::data::record_entry_in_progress(kv::gv().chemin_app, QStringLiteral("poste3"), {QString(), QStringLiteral("000101")}, QStringLiteral("PC-VENTES"), 4243).ok);
    kv::test::EntryDesk desk;
    ASSERT_TRUE(desk.hold(kv::gv().chemin_app, QStringLiteral("poste4"), QStringLiteral("000098")));
    const QStringList expectedPlaces{
        here + QStringLiteral(" (poste1) : sa réédition (Réédition des factures / avoirs) la complète")};
    start();
    select();
    settle();
    for (const QString& held : {QStringLiteral("000098 est en cours de saisie sur le poste %1 (poste4)").arg(here),
                                QStringLiteral("000099 est en cours de saisie sur le poste PC-ACCUEIL (poste2)")})
        EXPECT_TRUE(messages_.texts().contains(QStringLiteral("La facture ") + held +
                                               QStringLiteral(" : elle n'est pas transférée. Sa saisie doit y être "
                                                              "terminée ; elle restera à transférer.")))
            << messages_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(find<QWidget>(w_, QStringLiteral("Frame4"))->isVisible());
    EXPECT_FALSE(find<QWidget>(w_, QStringLiteral("cmdvalide"))->isVisible());
    auto* grid = find<kv::ui::DataGrid>(w_, QStringLiteral("DBGrid1"));
    ASSERT_EQ(grid->rowCountShown(), 1);
    EXPECT_EQ(grid->valueAt(0, QStringLiteral("fac_no")).toString(), "000097");
    EXPECT_EQ(grid->columns().back().caption, "Saisie en cours sur");
    const int amount = 4;
    EXPECT_EQ(grid->columns().at(amount).caption, "Montant ");
    const QRect area = w_->rect();
    const QRect placedGrid(grid->mapTo(w_.data(), QPoint(0, 0)), grid->size());
    EXPECT_TRUE(area.contains(placedGrid));
    EXPECT_LE(w_->frameGeometry().width(), 1366);
    const int last = static_cast<int>(grid->columns().size()) - 1;
    for (int row = 0; row < 1; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(grid->valueAt(row, QStringLiteral("saisie_poste")).toString(), expectedPlaces.at(row));
        // The amount column shows what the lines come to (84 + 168), as the grid shows it.
        EXPECT_NEAR(grid->valueAt(row, grid->columns().at(amount).field).toDouble(), 252.0, 0.001);
        EXPECT_EQ(grid->model()->index(row, amount).data().toString(), "252,00");
        // The workstation's column is read whole on the window, beside the invoice's.
        const QRect cell = grid->visualRect(grid->model()->index(row, last));
        EXPECT_GE(cell.left(), 0);
        EXPECT_LE(cell.right(), grid->viewport()->rect().right()) << cell.x() << "+" << cell.width();
        EXPECT_GE(cell.width(), grid->fontMetrics().horizontalAdvance(expectedPlaces.at(row)));
    }
    if (const QByteArray dir = qgetenv("KV_SCREENSHOTS"); !dir.isEmpty())
        w_->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/trsfac-saisie-en-cours.png"));
    EXPECT_EQ(desk.finish(), 0);
}

// An invoice with its totals that a live desk (another process of the program) has in entry
// is not transferred: named with where it is in entry, it waits for the next transfer.
TEST_F(TrsfacWindow, AnInvoiceInEntryAtALiveDeskIsNotTransferred) {
    open(QStringLiteral("QX"));
    co_->fillStandard();
    kv::test::EntryDesk desk;
    ASSERT_TRUE(desk.hold(kv::gv().chemin_app, QStringLiteral("claire"), QStringLiteral("000102")));
    start();
    select();
    const QString named = QStringLiteral("La facture 000102 est en cours de saisie sur le poste %1 (claire) : elle n'est "
                                         "pas transférée. Sa saisie doit y être terminée ; elle restera à transférer.")
                              .arg(kv::db::this_host());
    EXPECT_TRUE(messages_.texts().contains(named)) << messages_.texts().join(QLatin1Char('|')).toStdString();
    auto* grid = find<kv::ui::DataGrid>(w_, QStringLiteral("DBGrid1"));
    QStringList shown;
    for (int row = 0; row < grid->rowCountShown(); ++row) shown << grid->valueAt(row, QStringLiteral("fac_no")).toString();
    EXPECT_FALSE(shown.contains(QStringLiteral("000102")));
    EXPECT_TRUE(shown.contains(QStringLiteral("000101")));
    ASSERT_TRUE(find<QWidget>(w_, QStringLiteral("cmdvalide"))->isVisible());
    transfer();
    EXPECT_EQ(co_->mark(QStringLiteral("000101")), "T");
    EXPECT_EQ(co_->mark(QStringLiteral("000102")), "N");
    EXPECT_EQ(desk.finish(), 0);
}

// A desk that opens one of the invoices for change while the export's question waits keeps it
// out of the run: named, left to transfer, and absent from the journal printed and the file.
TEST_F(TrsfacWindow, AnInvoiceOpenedAtADeskWhileTheQuestionWaitsIsLeftOut) {
    open(QStringLiteral("KJ"));
    co_->fillStandard();
    kv::test::EntryDesk desk;
    bool held = false;
    messages_.whenShown(kAskJournal, [&] { held = desk.hold(kv::gv().chemin_app, QStringLiteral("claire"), QStringLiteral("000103")); });
    messages_.on(kAskJournal, kv::ui::Answer::Yes);
    messages_.on(kAskDetailed, kv::ui::Answer::Yes);
    start();
    select();
    transfer();
    ASSERT_TRUE(held);
    EXPECT_TRUE(messages_.texts().contains(QStringLiteral("La facture 000103 est en cours de saisie sur le poste %1 "
                                                          "(claire) : elle n'est pas transférée. Sa saisie doit y être "
                                                          "terminée ; elle restera à transférer.")
                                               .arg(kv::db::this_host())))
        << messages_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(co_->mark(QStringLiteral("000101")), "T");
    EXPECT_EQ(co_->mark(QStringLiteral("000103")), "N");
    EXPECT_EQ(co_->compta.scalar(QStringLiteral("select count(*) from strecrit where mvt_lib like '%000103%'")).toInt(), 0);
    EXPECT_FALSE(co_->userFile(QStringLiteral("ECRIT.TXT")).contains("000103"));
    EXPECT_TRUE(co_->userFile(QStringLiteral("ECRIT.TXT")).contains("000101"));
    const print::Recording& rec = recording_.recording();
    EXPECT_NE(rec.findTextContaining(QStringLiteral("000101/")), nullptr);
    EXPECT_EQ(rec.findTextContaining(QStringLiteral("000103/")), nullptr);
    EXPECT_EQ(desk.finish(), 0);
}

// A record of a workstation that no longer runs holds its complete invoice out of every
// transfer: the administrator is told its workstation, user, document and age and may clear
// it, and the invoice is then transferred; declined, or without the administrator's right, it
// stays out and is named.
TEST_F(TrsfacWindow, AnAdministratorClearsTheRecordOfAWorkstationThatIsGone) {
    struct Case {
        const char* profile;
        kv::ui::Answer answer;
        bool transferred;
    };
    for (const Case& c : {Case{"SUPER", kv::ui::Answer::Yes, true}, Case{"SUPER", kv::ui::Answer::No, false},
                          Case{"VEND", kv::ui::Answer::Yes, false}}) {
        SCOPED_TRACE(std::string(c.profile) + (c.answer == kv::ui::Answer::Yes ? " yes" : " no"));
        open(QStringLiteral("QX"));
        co_->fillStandard();
        for (const kv::data::EntryInProgress& e : kv::data::entries_in_progress(kv::gv().chemin_app))
            kv::data::end_entry_in_progress(kv::gv().chemin_app, e);
        messages_.clear();
        kv::gv().user_profil = QString::fromLatin1(c.profile);
        const qint64 since = QDateTime::currentSecsSinceEpoch() - (2 * 86400 + 3600 + 100);
        ASSERT_TRUE(kv::data::record_entry_in_progress(kv::gv().chemin_app, QStringLiteral("admin"),
                                                       {QStringLiteral("FAC"), QStringLiteral("000102")},
                                                       QStringLiteral("POSTE-Z"), 4242, since)
                        .ok);
        const QString question = QStringLiteral(
            "Au poste « POSTE-Z », en cours de saisie : La facture 000102 (utilisateur admin, depuis 2 j 1 h). Tant que "
            "ce poste ne l'a pas terminée, aucun autre poste ne prend ni ne change ce document.\n\nSi ce poste s'est "
            "arrêté sans la terminer, ou s'il a été retiré ou renommé, il ne répondra plus : ses saisies en cours "
            "peuvent être effacées. S'il travaille encore, terminez-la plutôt sur ce poste.\n\nEffacer les saisies en "
            "cours du poste « POSTE-Z » ?");
        messages_.on(question, c.answer);
        start();
        select();
        EXPECT_EQ(messages_.texts().count(question), QString::fromLatin1(c.profile) == "SUPER" ? 1 : 0)
            << messages_.texts().join(QLatin1Char('|')).toStdString();
        const QString named = QStringLiteral("La facture 000102 est en cours de saisie sur le poste POSTE-Z (admin) : "
                                             "elle n'est pas transférée. Sa saisie doit y être terminée ; elle restera "
                                             "à transférer.");
        EXPECT_EQ(messages_.texts().contains(named), !c.transferred);
        ASSERT_TRUE(find<QWidget>(w_, QStringLiteral("cmdvalide"))->isVisible());
        transfer();
        EXPECT_EQ(co_->mark(QStringLiteral("000101")), "T");
        EXPECT_EQ(co_->mark(QStringLiteral("000102")), c.transferred ? "T" : "N");
        EXPECT_EQ(kv::data::entries_in_progress(kv::gv().chemin_app).size(), c.transferred ? 0u : 1u);
        // The question once a selection: the transfer does not ask it again.
        EXPECT_LE(messages_.texts().count(question), 1);
        if (w_) w_->close();
        settle();
    }
}

// An invoice without totals that a live desk (another process of the program) types stops no
// transfer: it is left out and named, and the invoices with their totals are transferred; a
// credit note so held is named as one.
TEST_F(TrsfacWindow, AnInvoiceWithoutTotalsInEntryAtALiveDeskStopsNoTransfer) {
    open(QStringLiteral("QX"));
    co_->fillStandard();
    TestInvoice f = clinic_invoice(QStringLiteral("000098"), QStringLiteral("01/03/2024"), QStringLiteral("01/04/2024"));
    f.ht = 0.0;  // fac_ttc left Null
    f.lines = {{QStringLiteral("PROT01"), 70.0}};
    co_->addInvoice(f);
    f.no = QStringLiteral("000099");
    f.lines = {{QStringLiteral("PROT01"), -70.0}};
    co_->addInvoice(f);
    kv::test::EntryDesk invoiceDesk, creditDesk;
    ASSERT_TRUE(invoiceDesk.hold(kv::gv().chemin_app, QStringLiteral("claire"), QStringLiteral("000098")));
    ASSERT_TRUE(creditDesk.hold(kv::gv().chemin_app, QStringLiteral("paul"), QStringLiteral("000099"), 0,
                                QStringLiteral("AVO")));
    start();
    select();
    const QString here = kv::db::this_host();
    for (const QString& named :
         {QStringLiteral("La facture 000098 est en cours de saisie sur le poste %1 (claire) : elle n'est pas transférée. "
                         "Sa saisie doit y être terminée ; elle restera à transférer.")
              .arg(here),
          QStringLiteral("L'avoir 000099 est en cours de saisie sur le poste %1 (paul) : il n'est pas transféré. Sa "
                         "saisie doit y être terminée ; il restera à transférer.")
              .arg(here)})
        EXPECT_TRUE(messages_.texts().contains(named)) << messages_.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(find<QWidget>(w_, QStringLiteral("cmdvalide"))->isVisible());
    transfer();
    EXPECT_EQ(co_->mark(QStringLiteral("000101")), "T");
    EXPECT_EQ(co_->mark(QStringLiteral("000098")), "N");
    EXPECT_EQ(co_->mark(QStringLiteral("000099")), "N");
    EXPECT_EQ(invoiceDesk.finish(), 0);
    EXPECT_EQ(creditDesk.finish(), 0);
}

// A priced line stops the marking whatever its own mark: lines taken from confirmations carry
// "P", and marked without a piece their sales would never reach the accounts.
TEST_F(TrsfacWindow, ZeroTotalInvoicesAreMarkedUnlessOneHasAPricedLine) {
    for (const char* lineMark : {"N", "P"}) {
        SCOPED_TRACE(lineMark);
        open(QStringLiteral("JX"));
        co_->fillStandard();
        TestInvoice z = clinic_invoice(QStringLiteral("000090"), QStringLiteral("01/03/2024"), QStringLiteral("01/03/2024"));
        z.ht = 0.0;
        z.ttc = 0.0;
        co_->addInvoice(z);  // only its "000" line
        z.no = QStringLiteral("000091");
        z.lines = {{QStringLiteral("PROT01"), 0.0, QStringLiteral("1"), 12.5}};
        co_->addInvoice(z);
        co_->vente.execute(QStringLiteral("update strfacl set fac_cpt = ? where fac_no = '000091' and fac_lg <> '000'"),
                           {QLatin1String(lineMark)});
        start();
        messages_.on(QStringLiteral("Voulez-vous transferer ces factures afin de ne pas pouvoir les modifier ? "),
                     kv::ui::Answer::Yes);
        select();
        EXPECT_EQ(co_->mark(QStringLiteral("000090")), "T");
        EXPECT_EQ(co_->mark(QStringLiteral("000091")), "N");
        EXPECT_EQ(messages_.last(), "la facture 000091 doit être rééditée et valorisée");
        settle();
        EXPECT_TRUE(w_.isNull());
    }
}

TEST_F(TrsfacWindow, InvoicesEnteredAfterTheSelectionWaitForTheNextTransfer) {
    open(QStringLiteral("JX"));
    co_->fillStandard();
    start();
    select();
    TestInvoice late;
    late.no = QStringLiteral("000106");
    late.datf = QStringLiteral("29/03/2024");
    late.ech = QStringLiteral("29/04/2024");
    late.clt = QStringLiteral("000001");
    late.nom = QStringLiteral("CLINIQUE SUD");
    late.ht = 100.0;
    late.tv1 = 20.0;
    late.ttc = 120.0;
    late.lines = {{QStringLiteral("PROT01"), 100.0}};
    co_->addInvoice(late);
    transfer();
    EXPECT_EQ(co_->mark(QStringLiteral("000106")), "N");
    const QStringList printed = recording_.recording().texts();
    EXPECT_TRUE(printed.contains(QStringLiteral("LES FACTURES SUIVANTES NE SONT PAS TRANSFEREES")));
    EXPECT_TRUE(printed.contains(QStringLiteral("FACTURE N° 000106")));
    EXPECT_FALSE(printed.contains(QStringLiteral("FACTURE N° 000104")));
}

// A return netted inside an invoice gives a negative sales run, which the CCMX file cannot
// sign: it goes out positive on the other side and the invoice is transferred like any other.
TEST_F(TrsfacWindow, CcmxWritesANettedReturnOnTheOtherSideAndTransfersItsInvoice) {
    open(QStringLiteral("KJ"));
    co_->fillStandard();
    TestInvoice n = clinic_invoice(QStringLiteral("000100"), QStringLiteral("10/03/2024"), QStringLiteral("10/04/2024"));
    n.ht = 50.0;
    n.tv1 = 10.0;
    n.ttc = 60.0;
    n.lines = {{QStringLiteral("PROT01"), 100.0}, {QStringLiteral("VIS02"), -50.0}};
    co_->addInvoice(n);
    start();
    select();
    transfer();
    for (const QString& t : messages_.texts()) EXPECT_FALSE(t.startsWith(QStringLiteral("la piece comptable"))) << t.toStdString();
    EXPECT_EQ(co_->mark(QStringLiteral("000100")), "T");
    EXPECT_EQ(co_->mark(QStringLiteral("000101")), "T");
    expectBalancedPieces();
    const QByteArray own = "VT10032024     CLISUD   D0000060.00FACTURE 000100/CLINIQUE SUD   10042024\r\n"
                           "VT10032024     445710000C0000010.00FACTURE 000100/CLINIQUE SUD   10042024\r\n"
                           "VT10032024     707010000C0000100.00FACTURE 000100/CLINIQUE SUD   10042024\r\n"
                           "VT10032024     707011000D0000050.00FACTURE 000100/CLINIQUE SUD   10042024\r\n";
    EXPECT_EQ(co_->userFile(QStringLiteral("ECRIT.TXT")), own + expected_file(QStringLiteral("ccmx_KJ.txt")));
    // The totals of the window count the returned amount on its side.
    EXPECT_EQ(co_->compta.scalar(QStringLiteral("select count(*) from strccmx where c5 = 'D' and c6 = '0000050.00'")).toInt(), 1);
}

TEST_F(TrsfacWindow, QxCopiesSamIntoTheAccountingFolderJoined) {
    open(QStringLiteral("QX"));
    co_->fillStandard();
    QTemporaryDir target;
    {
        QFile f(QDir(kv::gv().chemin_app).filePath(QStringLiteral("chemin_compta.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("  " + target.path() + "  \r\n").toUtf8());  // no final separator
    }
    messages_.on(QStringLiteral("Voulez-vous exporté le fichier généré ? "), kv::ui::Answer::Yes);
    start();
    select();
    transfer();
    QFile copy(QDir(target.path()).filePath(QStringLiteral("sam.TXT")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), expected_file(QStringLiteral("sam_QX.txt")));
    EXPECT_TRUE(messages_.texts().contains(QStringLiteral("Nous copier SAM.TXT sous ") + target.path() +
                                           QStringLiteral(" pour la comptabilité")));
    EXPECT_EQ(messages_.last(), "Copie terminée");
}

// A copy that fails is no hand-over: the run stays waiting, the next transfer is refused and
// the next opening offers the copy again. The failure names the file and the folder by their
// own names only.
TEST_F(TrsfacWindow, AFailedCopyIsReported) {
    open(QStringLiteral("ZK"));
    co_->fillStandard();
    ScriptedPickers pickers;
    pickers.answer(QStringLiteral("/nonexistent/disk"));
    const QString askCopy = QStringLiteral("Voulez-vous recopier le fichier généré sur une disquette ? ");
    messages_.on(askCopy, kv::ui::Answer::Yes);
    start();
    select();
    transfer();
    EXPECT_TRUE(messages_.texts().contains(QStringLiteral("Mettre la disquette dans le lecteur")));
    EXPECT_TRUE(messages_.texts().contains(QStringLiteral("La copie de sage.TXT vers le dossier disk a échoué : "
                                                          "dossier introuvable.")))
        << messages_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(messages_.texts().join(QLatin1Char('|')).contains(kv::gv().chemin_user));
    EXPECT_FALSE(messages_.texts().contains(QStringLiteral("Copie terminée")));
    EXPECT_EQ(messages_.last(), "Le fichier sage.TXT n'a pas été transmis à la comptabilité : sa copie sera proposée "
                                "à la prochaine ouverture du transfert, et aucun nouveau transfert ne se fera avant.");
    EXPECT_EQ(co_->compta.scalar(QStringLiteral("select trs_remis from strtransfert")).toString(), "N");
    settle();
    ASSERT_TRUE(w_.isNull());

    messages_.clear();
    start();  // the copy offered again, declined
    EXPECT_EQ(messages_.texts(), (QStringList{"Le fichier sage.TXT du dernier transfert n'a pas encore été transmis à la "
                                              "comptabilité : transmettez-le avant un nouveau transfert.",
                                              askCopy}));
    click(w_, QStringLiteral("cmdnew"));
    EXPECT_EQ(messages_.last(), "Le fichier sage.TXT du dernier transfert n'a pas été transmis à la comptabilité : "
                                "refaites le fichier à partir du dernier transfert existant avant un nouveau transfert.");
    EXPECT_FALSE(find<QWidget>(w_, QStringLiteral("Frame1"))->isVisible());
    EXPECT_EQ(co_->mark(QStringLiteral("000104")), "N");
    EXPECT_EQ(co_->compta.scalar(QStringLiteral("select count(*) from strtransfert")).toInt(), 1);
}

// The accounting folder cannot take the file at the first try (it does not exist yet): the run
// waits; at the next opening its copy reaches the folder and only then is the run handed over;
// the next transfer then exports the invoices left, and every invoice is in a file that
// reached the accounting folder.
TEST_F(TrsfacWindow, AFailedCopyToTheAccountingFolderIsOfferedAgainBeforeTheNextTransfer) {
    open(QStringLiteral("QX"));
    co_->fillStandard();
    QTemporaryDir base;
    const QString accounting = QDir(base.path()).filePath(QStringLiteral("comptabilite"));
    {
        QFile f(QDir(kv::gv().chemin_app).filePath(QStringLiteral("chemin_compta.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(accounting.toUtf8() + "\r\n");
    }
    const QString askCopy = QStringLiteral("Voulez-vous exporté le fichier généré ? ");
    const QString handedOver = QDir(accounting).filePath(QStringLiteral("sam.TXT"));
    auto runs = [&] {
        return co_->compta.scalar(QStringLiteral("select group_concat(trs_place || trs_remis || coalesce(trs_copie, '-'), "
                                                 "',') from (select * from strtransfert order by rowid)"))
            .toString();
    };
    messages_.on(askCopy, kv::ui::Answer::Yes);
    start();
    select(QStringLiteral("16032024"));  // 000101 only
    transfer();
    EXPECT_TRUE(messages_.texts().contains(QStringLiteral("La copie de sam.TXT vers le dossier comptabilite a échoué : "
                                                          "dossier introuvable.")))
        << messages_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(runs(), "ON-");
    const QByteArray first = co_->userFile(QStringLiteral("sam.TXT"));
    ASSERT_TRUE(first.contains("FACTURE N\xb0 000101"));
    settle();

    // A new transfer is refused until the file reaches the accounting.
    ASSERT_TRUE(QDir().mkpath(accounting));
    messages_.clear();
    start();  // declined at the opening: still waiting
    EXPECT_EQ(messages_.texts().value(1), askCopy);
    EXPECT_EQ(runs(), "ON-");
    click(w_, QStringLiteral("cmdnew"));
    EXPECT_TRUE(messages_.last().contains(QStringLiteral("n'a pas été transmis")));
    EXPECT_FALSE(QFileInfo::exists(handedOver));
    w_->close();
    settle();

    messages_.clear();
    messages_.on(askCopy, kv::ui::Answer::Yes);
    start();
    EXPECT_EQ(messages_.last(), "Copie terminée");
    EXPECT_EQ(runs(), "OOO");
    {
        QFile copy(handedOver);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), first);
    }
    // The accountant took the file: the next run's copy asks nothing.
    ASSERT_TRUE(QFile::remove(handedOver));
    messages_.clear();
    messages_.on(askCopy, kv::ui::Answer::Yes);
    select();
    transfer();
    EXPECT_EQ(messages_.last(), "Copie terminée");
    EXPECT_EQ(runs(), "OOO,OOO");
    QFile copy(handedOver);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray second = copy.readAll();
    EXPECT_FALSE(second.contains("000101"));
    EXPECT_TRUE(second.contains("000102"));  // the credit note
    EXPECT_TRUE(second.contains("FACTURE N\xb0 000103"));
    for (const char* no : {"000101", "000102", "000103"}) EXPECT_EQ(co_->mark(QLatin1String(no)), "T") << no;
}

// Two transfers in a row while the first file still stands in the accounting folder: the
// second copy asks before replacing it, naming the first run and its date; "Non" keeps it and
// leaves the second run waiting, offered again at the next opening.
TEST_F(TrsfacWindow, AFileOfAnEarlierRunInTheAccountingFolderIsReplacedOnlyWhenAsked) {
    open(QStringLiteral("QX"));
    co_->fillStandard();
    QTemporaryDir accounting;
    {
        QFile f(QDir(kv::gv().chemin_app).filePath(QStringLiteral("chemin_compta.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(accounting.path().toUtf8() + "\r\n");
    }
    const QString askCopy = QStringLiteral("Voulez-vous exporté le fichier généré ? ");
    const QString handedOver = QDir(accounting.path()).filePath(QStringLiteral("sam.TXT"));
    auto reached = [&] {
        QFile f(handedOver);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    messages_.on(askCopy, kv::ui::Answer::Yes);
    start();
    select(QStringLiteral("16032024"));
    transfer();
    const QByteArray first = reached();
    ASSERT_TRUE(first.contains("FACTURE N\xb0 000101"));
    settle();
    const QString mark = co_->compta.scalar(QStringLiteral("select trs_run from strtransfert")).toString();
    QDateTime at = QDateTime::fromString(mark.left(17), QStringLiteral("yyyyMMddHHmmsszzz"));
    at.setTimeZone(QTimeZone::utc());
    const QString question = QStringLiteral("Le dossier de la comptabilité contient déjà le fichier sam.TXT du transfert "
                                            "n° 1 du %1. Voulez-vous le remplacer par le fichier de ce transfert ? ")
                                 .arg(at.toLocalTime().toString(QStringLiteral("dd/MM/yyyy à HH:mm")));

    messages_.clear();
    messages_.on(askCopy, kv::ui::Answer::Yes);
    start();
    select();
    transfer();
    EXPECT_TRUE(messages_.texts().contains(question)) << messages_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages_.texts().contains(QStringLiteral("Le fichier déjà présent dans le dossier de la comptabilité "
                                                          "est gardé.")));
    EXPECT_EQ(reached(), first);
    EXPECT_EQ(co_->compta.scalar(QStringLiteral("select group_concat(trs_remis, ',') from (select * from strtransfert "
                                                "order by rowid)"))
                  .toString(),
              "O,N");
    settle();

    messages_.clear();
    messages_.on(askCopy, kv::ui::Answer::Yes);
    messages_.on(question, kv::ui::Answer::Yes);
    start();
    EXPECT_EQ(messages_.last(), "Copie terminée");
    const QByteArray second = reached();
    EXPECT_TRUE(second.contains("FACTURE N\xb0 000103"));
    EXPECT_EQ(second, co_->userFile(QStringLiteral("sam.TXT")));
    EXPECT_EQ(co_->compta.scalar(QStringLiteral("select group_concat(trs_remis, ',') from (select * from strtransfert "
                                                "order by rowid)"))
                  .toString(),
              "O,O");
}

// Two operators, each with a user folder: claire's run 1 reaches the accounting; admin's run 2
// is written in admin's folder and its copy fails, so it waits. When claire (or a user with no
// file at all) opens the transfer, the hand-over copies nothing of her folder's file, records
// nothing, and says whose folder holds run 2's file; the redo from her session then writes run
// 2's bytes again, and those reach the accounting.
TEST_F(TrsfacWindow, AWaitingRunIsHandedOverWithItsOwnFileWhoeverOpensTheWindow) {
    open(QStringLiteral("QX"));
    co_->fillStandard();
    QTemporaryDir base;
    const QString accounting = QDir(base.path()).filePath(QStringLiteral("comptabilite"));
    const QString aside = QDir(base.path()).filePath(QStringLiteral("ailleurs"));
    ASSERT_TRUE(QDir().mkpath(accounting));
    {
        QFile f(QDir(kv::gv().chemin_app).filePath(QStringLiteral("chemin_compta.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(accounting.toUtf8() + "\r\n");
    }
    const QString users = QDir(base.path()).filePath(QStringLiteral("utilisateurs"));
    const auto userFolder = [&](const char* name) {
        const QString folder = QDir(users).filePath(QLatin1String(name)) + QLatin1Char('/');
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    };
    const QString claire = userFolder("claire"), admin = userFolder("admin"), bruno = userFolder("bruno");
    const QString askCopy = QStringLiteral("Voulez-vous exporté le fichier généré ? ");
    const QString handedOver = QDir(accounting).filePath(QStringLiteral("sam.TXT"));
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto runs = [&] {
        return co_->compta.scalar(QStringLiteral("select group_concat(trs_place || trs_remis, ',') from (select * from "
                                                 "strtransfert order by rowid)"))
            .toString();
    };

    kv::gv().chemin_user = claire;
    messages_.on(askCopy, kv::ui::Answer::Yes);
    start();
    select(QStringLiteral("16032024"));  // 000101 only
    transfer();
    ASSERT_EQ(messages_.last(), "Copie terminée");
    const QByteArray runOne = bytes(handedOver);
    ASSERT_TRUE(runOne.contains("FACTURE N\xb0 000101"));
    settle();

    // admin's run: the accounting folder is out of reach, the copy fails.
    kv::gv().chemin_user = admin;
    ASSERT_TRUE(QDir().rename(accounting, aside));
    messages_.clear();
    messages_.on(askCopy, kv::ui::Answer::Yes);
    start();
    select();
    transfer();
    settle();
    ASSERT_TRUE(QDir().rename(aside, accounting));
    ASSERT_EQ(runs(), "OO,ON");
    const QByteArray runTwo = bytes(QDir(admin).filePath(QStringLiteral("sam.TXT")));
    ASSERT_TRUE(runTwo.contains("FACTURE N\xb0 000103"));
    ASSERT_EQ(bytes(handedOver), runOne);

    // claire opens the transfer, then bruno, who has no file: nothing copied, nothing recorded,
    // admin's folder named.
    for (const auto& [folder, here] :
         {std::pair{claire, QStringLiteral("le fichier sam.TXT du dossier de l'utilisateur claire est celui d'un autre "
                                           "transfert")},
          std::pair{bruno, QStringLiteral("le dossier de l'utilisateur bruno n'a pas de fichier sam.TXT")}}) {
        SCOPED_TRACE(folder.toStdString());
        kv::gv().chemin_user = folder;
        messages_.clear();
        messages_.on(askCopy, kv::ui::Answer::Yes);
        messages_.onStart(kReplaceRunOne, kv::ui::Answer::Yes);
        start();
        const QString said = messages_.texts().join(QLatin1Char('|'));
        EXPECT_TRUE(said.contains(here + QStringLiteral(" : ce fichier est dans le dossier de l'utilisateur admin.")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("refaites le fichier à partir du dernier transfert existant")));
        EXPECT_FALSE(said.contains(QStringLiteral("Copie terminée")));
        EXPECT_FALSE(said.contains(QStringLiteral("le fichier n'existe pas")));
        EXPECT_FALSE(messages_.texts().contains(askCopy));
        EXPECT_EQ(runs(), "OO,ON");
        EXPECT_EQ(bytes(handedOver), runOne);
        w_->close();
        settle();
    }

    // The redo from claire's session writes run 2's bytes again; they reach the accounting.
    kv::gv().chemin_user = claire;
    messages_.clear();
    messages_.on(askCopy, kv::ui::Answer::Yes);
    messages_.onStart(kReplaceRunOne, kv::ui::Answer::Yes);
    start();
    click(w_, QStringLiteral("cmdsam"));
    settle();
    EXPECT_EQ(messages_.last(), "Copie terminée") << messages_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(bytes(handedOver), runTwo);
    EXPECT_EQ(runs(), "OO,ON,OO");
}

// The redo of a run left waiting marks that run with its own: the history says which row
// remade which.
TEST_F(TrsfacWindow, TheRedoMarksTheRunItRemakes) {
    open(QStringLiteral("QX"));
    co_->fillStandard();
    start();
    select(QStringLiteral("16032024"));
    messages_.on(QStringLiteral("Voulez-vous exporté le fichier généré ? "), kv::ui::Answer::Yes);
    transfer();  // no "chemin_compta.txt": the copy fails, the run waits
    settle();
    start();     // the copy offered again, declined
    click(w_, QStringLiteral("cmdsam"));
    settle();
    kv::db::Recordset rs = co_->compta.openRecordset(QStringLiteral("select * from strtransfert order by rowid"));
    ASSERT_FALSE(rs.eof());
    const QString remade = rs.text(QStringLiteral("trs_refait"));
    rs.moveNext();
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(remade, rs.text(QStringLiteral("trs_run")));
    EXPECT_EQ(rs.text(QStringLiteral("trs_remis")), "O");  // its copy declined at its end
    EXPECT_TRUE(rs.text(QStringLiteral("trs_refait")).isEmpty());
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
}

TEST_F(TrsfacWindow, ZkCopiesSageToTheRemovableDiskFolder) {
    open(QStringLiteral("ZK"));
    co_->fillStandard();
    QTemporaryDir disk;
    ScriptedPickers pickers;
    pickers.answer(disk.path());
    messages_.on(QStringLiteral("Voulez-vous recopier le fichier généré sur une disquette ? "), kv::ui::Answer::Yes);
    start();
    select();
    transfer();
    QFile copy(QDir(disk.path()).filePath(QStringLiteral("sage.TXT")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), expected_file(QStringLiteral("sage_ZK.txt")));
    EXPECT_EQ(messages_.last(), "Copie terminée");
    EXPECT_EQ(kv::data::setting(kv::gv().chemin_app, QLatin1String(acc::kRemovableDiskSetting)).toString(), disk.path());
}

TEST_F(TrsfacWindow, TheDetailedJournalPrintsOnTheRecordingPrinter) {
    open(QStringLiteral("KJ"), QStringLiteral("SOCIETE TEST"));
    co_->fillStandard();
    messages_.on(kAskJournal, kv::ui::Answer::Yes);
    messages_.on(kAskDetailed, kv::ui::Answer::Yes);
    start();
    select();
    transfer();
    const print::Recording& rec = recording_.recording();
    // The list of the run on page 1, the journal from a new page of the same job.
    EXPECT_EQ(rec.documentCount(), 1);
    const print::PrintOp* company = rec.findText(QStringLiteral("SOCIETE TEST"));
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(company->page, 2);
    EXPECT_EQ(rec.opsOf(print::OpKind::EndDoc).size(), 1u);
    EXPECT_EQ(company->x, 600);
    EXPECT_EQ(company->font.size, 15);
    EXPECT_TRUE(company->font.bold);
    const print::PrintOp* piece = rec.findText(QStringLiteral("FACTURE 000101/CLINIQUE SUD"));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->x, 1600);
    EXPECT_EQ(piece->y, 1400);  // after the rule of the piece
    const print::PrintOp* amount = rec.findText(QStringLiteral("1833,90"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->y, 1400);
    EXPECT_NEAR(amount->x + recording_.printer().textWidth(QStringLiteral("1833,90")), 9000, 1);
    const print::PrintOp* totals = rec.findText(QStringLiteral("TOTAUX DU JOURNAL"));
    ASSERT_NE(totals, nullptr);
    // Debit and credit totals of the journal: 1833.90 + 80 + 100 + 300 + 259.41 + 5.29 + 0.01.
    const print::PrintOp* debit = rec.findText(QStringLiteral("2578,61"));
    ASSERT_NE(debit, nullptr);
    EXPECT_EQ(debit->y, totals->y);
    int both = 0;
    for (const print::PrintOp& op : rec.opsOf(print::OpKind::Text, 2))
        if (op.text == QLatin1String("2578,61") && op.y == totals->y) ++both;
    EXPECT_EQ(both, 2);
    // Six rules on each line of an entry.
    int rules = 0;
    for (const print::PrintOp& op : rec.opsOf(print::OpKind::Text, 2))
        if (op.text == QLatin1String("|") && op.y == amount->y) ++rules;
    EXPECT_EQ(rules, 6);
}

TEST_F(TrsfacWindow, TheRecapGroupsTheClientAccountsAndLabelsFromTheChart) {
    open(QStringLiteral("ZK"));
    co_->fillStandard();
    co_->compta.execute(QStringLiteral("insert into strplan (cpt_aff, cpt_lib) values ('445710000', 'TVA COLLECTEE 20')"));
    co_->compta.execute(QStringLiteral("insert into strplan (cpt_aff, cpt_lib) values ('411000000', 'CLIENTS')"));
    messages_.on(kAskJournal, kv::ui::Answer::Yes);
    messages_.on(kAskDetailed, kv::ui::Answer::No);
    start();
    select();
    transfer();
    const print::Recording& rec = recording_.recording();
    const print::PrintOp* head = rec.findText(QStringLiteral("N° COMPTE"));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->y, 1200);
    // 445710000: debit 80 (credit note), credit 270: a credit balance of 190.
    const print::PrintOp* vat = rec.findText(QStringLiteral("445710000"));
    ASSERT_NE(vat, nullptr);
    const print::PrintOp* label = rec.findText(QStringLiteral("TVA COLLECTEE 20"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->y, vat->y);
    EXPECT_EQ(label->x, 2000);
    const print::PrintOp* balance = rec.findText(QStringLiteral("190,00"));
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->y, vat->y);
    EXPECT_NEAR(balance->x + recording_.printer().textWidth(QStringLiteral("190,00")), 11000, 1);
    // The client lines of the collective account 411 come last, "CLISUD" and "411000003" as
    // one line 411000000 (the credit note's client "000002" has no collective account).
    const print::PrintOp* clients = rec.findText(QStringLiteral("411000000"));
    ASSERT_NE(clients, nullptr);
    EXPECT_EQ(rec.findText(QStringLiteral("CLIENTS"))->y, clients->y);
}

TEST_F(TrsfacWindow, TheJournalPrintsOnceToPdf) {
    open(QStringLiteral("JX"));
    co_->fillStandard();
    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("journal.pdf"));
    kv::print::set_current_printer(kv::print::Printer::makePdf(pdf));
    messages_.on(kAskJournal, kv::ui::Answer::Yes);
    start();
    select();
    transfer();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // The journal's rules end inside the paper.
    EXPECT_EQ(kv::test::pdf_rules_outside(kv::test::pdf_pages(pdf)), QStringList());
    const QString keep = qEnvironmentVariable("KV_KEEP_PDF");
    if (!keep.isEmpty()) QFile::copy(pdf, keep);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    // The list of the run on page 1, the journal on page 2.
    if (info.waitForFinished(10000) && info.exitCode() == 0) {
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+2")))) << text.toStdString();
    }
}

// The detailed journal to PDF: the rows' rules of dashes, like every text, end inside the
// page's printable width.
TEST_F(TrsfacWindow, TheJournalsRowRulesStayInsideThePage) {
    open(QStringLiteral("JX"));
    co_->fillStandard();
    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("journal.pdf"));
    kv::print::set_current_printer(kv::print::Printer::makePdf(pdf));
    messages_.on(kAskJournal, kv::ui::Answer::Yes);
    messages_.on(kAskDetailed, kv::ui::Answer::Yes);
    start();
    select();
    transfer();
    const std::vector<kv::test::PdfPage> pages = kv::test::pdf_pages(pdf);
    ASSERT_GE(pages.size(), 2u);
    int dashes = 0;
    for (const kv::test::PdfPage& page : pages)
        for (const kv::test::PdfWord& w : page.words) dashes += w.text.startsWith(QStringLiteral("-----"));
    EXPECT_GT(dashes, 3);
    EXPECT_EQ(kv::test::pdf_outside(pages), QStringList());
    EXPECT_EQ(kv::test::pdf_rules_outside(pages), QStringList());
}

// What stands on the disk and in the databases while a question of the export waits.
QString trsfac_state_at_question(const AccountingCompany& co, const QString& file) {
    const QString folder = kv::gv().chemin_user;
    const bool written = QFileInfo::exists(QDir(folder).filePath(file)) || !pending_files(folder, file).isEmpty();
    return QStringLiteral("file %1, entries %2, marks %3")
        .arg(written ? QStringLiteral("written") : QStringLiteral("absent"))
        .arg(co.compta.scalar(QStringLiteral("select count(*) from strecrit")).toInt())
        .arg(co.vente.scalar(QStringLiteral("select count(*) from strface where fac_cpt = 'T'")).toInt());
}

struct AskCase {
    const char* code;
    const char* file;
    const char* expected;
    const char* endMessage;
    kv::ui::Answer journal;
    kv::ui::Answer detailed;  // for the exports that ask it
    const char* printed;      // a text only the printout answered for prints; empty: nothing printed
};

class TrsfacAskFirst : public TrsfacWindow, public ::testing::WithParamInterface<AskCase> {};

// The export asks whether to print the journal before it writes its file: while each question
// waits, neither the file (nor its work file) nor anything of the run stands yet; then the
// journal is printed as answered, the file is written and the end message follows. "Non" to the
// first question asks nothing more and prints nothing; Ciel asks no second question.
TEST_P(TrsfacAskFirst, TheJournalIsAskedForBeforeTheFileIsWritten) {
    const AskCase& c = GetParam();
    open(QLatin1String(c.code));
    co_->fillStandard();
    const QString file = QLatin1String(c.file);
    QStringList seen;
    for (const QString& question : {kAskJournal, kAskDetailed})
        messages_.whenShown(question, [&, question] {
            seen << (question == kAskJournal ? QStringLiteral("journal: ") : QStringLiteral("detailed: ")) +
                        trsfac_state_at_question(*co_, file);
        });
    messages_.on(kAskJournal, c.journal);
    messages_.on(kAskDetailed, c.detailed);
    start();
    select();
    transfer();

    const bool ciel = QLatin1String(c.code) == QLatin1String("JX");
    QStringList expectedSeen{QStringLiteral("journal: file absent, entries 0, marks 0")};
    if (c.journal == kv::ui::Answer::Yes && !ciel) expectedSeen << QStringLiteral("detailed: file absent, entries 0, marks 0");
    EXPECT_EQ(seen, expectedSeen);
    // The file and the run written after the questions.
    EXPECT_EQ(co_->userFile(file), expected_file(QLatin1String(c.expected)));
    for (const char* no : {"000101", "000102", "000103"}) EXPECT_EQ(co_->mark(QLatin1String(no)), "T") << no;
    const QStringList texts = messages_.texts();
    const qsizetype asked = texts.indexOf(kAskJournal);
    ASSERT_GE(asked, 0);
    EXPECT_LT(asked, texts.indexOf(QLatin1String(c.endMessage)));
    const print::Recording& rec = recording_.recording();
    if (*c.printed) {
        EXPECT_NE(rec.findText(QString::fromUtf8(c.printed)), nullptr) << c.printed;
        EXPECT_NE(rec.findText(QStringLiteral("TOTAUX DU JOURNAL")), nullptr);
    } else {
        EXPECT_EQ(rec.findText(QStringLiteral("TOTAUX DU JOURNAL")), nullptr);
    }
    settle();
    EXPECT_TRUE(w_.isNull());
}

constexpr auto kYes = kv::ui::Answer::Yes;
constexpr auto kNo = kv::ui::Answer::No;

INSTANTIATE_TEST_SUITE_P(
    Exports, TrsfacAskFirst,
    ::testing::Values(AskCase{"KJ", "ECRIT.TXT", "ccmx_KJ.txt", "FICHIER CCMX TERMINE", kYes, kYes, "|"},
                      AskCase{"KJ", "ECRIT.TXT", "ccmx_KJ.txt", "FICHIER CCMX TERMINE", kYes, kNo, "N° COMPTE"},
                      AskCase{"KJ", "ECRIT.TXT", "ccmx_KJ.txt", "FICHIER CCMX TERMINE", kNo, kYes, ""},
                      AskCase{"ZK", "sage.TXT", "sage_ZK.txt", "FICHIER sage TERMINE", kYes, kYes, "|"},
                      AskCase{"ZK", "sage.TXT", "sage_ZK.txt", "FICHIER sage TERMINE", kYes, kNo, "N° COMPTE"},
                      AskCase{"ZK", "sage.TXT", "sage_ZK.txt", "FICHIER sage TERMINE", kNo, kYes, ""},
                      AskCase{"JX", "ExportecrituresAPI.txt", "ciel_JX.txt", "FICHIER ExportecrituresAPI.txt TERMINE",
                              kYes, kNo, "|"},
                      AskCase{"QX", "sam.TXT", "sam_QX.txt", "FICHIER sage TERMINE", kYes, kNo, "N° COMPTE"}),
    [](const ::testing::TestParamInfo<AskCase>& i) {
        std::string name = i.param.code;
        name += i.param.journal == kYes ? "_Oui" : "_Non";
        if (i.param.journal == kYes && std::string(i.param.code) != "JX")
            name += i.param.detailed == kYes ? "_Oui" : "_Non";
        return name;
    });

struct RedoCase {
    const char* code;
    const char* button;
    const char* file;
    const char* expected;
};

class TrsfacRedoAsksFirst : public TrsfacWindow, public ::testing::WithParamInterface<RedoCase> {};

// The redo from the last transfer asks for its journal before it writes the file again: while
// the questions wait the file is not there; the journal of the last transfer is then printed and
// the same file written.
TEST_P(TrsfacRedoAsksFirst, TheRedoAsksForTheJournalBeforeItWritesTheFileAgain) {
    const RedoCase& c = GetParam();
    open(QLatin1String(c.code));
    co_->fillStandard();
    start();
    select();
    transfer();
    ASSERT_TRUE(w_.isNull());
    const QString file = QLatin1String(c.file);
    ASSERT_TRUE(QFile::remove(QDir(kv::gv().chemin_user).filePath(file)));
    QStringList seen;
    for (const QString& question : {kAskJournal, kAskDetailed})
        messages_.whenShown(question, [&, question] {
            const bool there = QFileInfo::exists(QDir(kv::gv().chemin_user).filePath(file)) ||
                               !pending_files(kv::gv().chemin_user, file).isEmpty();
            seen << question + (there ? QStringLiteral(": file written") : QStringLiteral(": file absent"));
        });
    messages_.on(kAskJournal, kYes);
    messages_.on(kAskDetailed, kYes);
    start();
    click(w_, QLatin1String(c.button));
    settle();
    EXPECT_EQ(seen, (QStringList{kAskJournal + QStringLiteral(": file absent"),
                                 kAskDetailed + QStringLiteral(": file absent")}));
    EXPECT_EQ(co_->userFile(file), expected_file(QLatin1String(c.expected)));
    // The journal is the redo's own print job, after the first transfer's.
    const print::Recording& rec = recording_.recording();
    ASSERT_EQ(rec.documentCount(), 2);
    EXPECT_EQ(rec.findText(QStringLiteral("TOTAUX DU JOURNAL"), 1), nullptr);
    EXPECT_NE(rec.findText(QStringLiteral("TOTAUX DU JOURNAL"), 2), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Exports, TrsfacRedoAsksFirst,
                         ::testing::Values(RedoCase{"KJ", "cmdccmx", "ECRIT.TXT", "ccmx_KJ.txt"},
                                           RedoCase{"ZK", "cmdsage", "sage.TXT", "sage_ZK.txt"}),
                         [](const ::testing::TestParamInfo<RedoCase>& i) { return std::string(i.param.code); });

// A journal printed for a run whose file then cannot be written: nothing of the run is kept, and
// the message says the printed journal is not in the accounts.
TEST_F(TrsfacWindow, AJournalPrintedForARunWhoseFileCannotBeWrittenIsSaidNotPosted) {
    open(QStringLiteral("ZK"));
    co_->fillStandard();
    // The work folder is a file: the export cannot be created there.
    const QString blocked = QDir(co_->inst.users()).filePath(QStringLiteral("bloque"));
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    kv::gv().chemin_user = blocked + QLatin1Char('/');
    messages_.on(kAskJournal, kYes);
    messages_.on(kAskDetailed, kYes);
    start();
    select();
    transfer();
    ASSERT_FALSE(w_.isNull());  // the window stays
    EXPECT_TRUE(messages_.last().endsWith(QStringLiteral("\nLes factures restent à transférer.\nLe journal imprimé n'a "
                                                         "pas été passé en comptabilité.")))
        << messages_.last().toStdString();
    EXPECT_FALSE(messages_.texts().contains(QStringLiteral("FICHIER sage TERMINE")));
    EXPECT_NE(recording_.recording().findText(QStringLiteral("TOTAUX DU JOURNAL")), nullptr);
    for (const char* no : {"000101", "000102", "000103"}) EXPECT_EQ(co_->mark(QLatin1String(no)), "N") << no;
    for (const char* table : {"strecrit", "strsage"})
        EXPECT_EQ(co_->compta.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(), 0)
            << table;
    EXPECT_TRUE(co_->vente.scalar(QStringLiteral("select fac_imp from strfacl where fac_no = '000101' and fac_lg = '001'"))
                    .isNull());
    w_->close();
    settle();
}

// The detailed journal after the list of the run, to a PDF file over two pages of its own: no
// column heads, and each page numbered as the print job counts it, the list's page first.
TEST_F(TrsfacWindow, TheJournalsPagesAreNumberedAsThePrintJobCountsThem) {
    open(QStringLiteral("KJ"));
    co_->fillStandard();
    for (int i = 0; i < 20; ++i) {
        TestInvoice v = clinic_invoice(QStringLiteral("%1").arg(110 + i, 6, 10, QLatin1Char('0')), QStringLiteral("29/03/2024"),
                                       QStringLiteral("29/04/2024"));
        v.ht = 100.0;
        v.tv1 = 20.0;
        v.ttc = 120.0;
        v.lines = {{QStringLiteral("PROT01"), 100.0}};
        co_->addInvoice(v);
    }
    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("journal.pdf"));
    kv::print::set_current_printer(kv::print::Printer::makePdf(pdf));
    messages_.on(kAskJournal, kYes);
    messages_.on(kAskDetailed, kYes);
    start();
    select();
    transfer();
    const QString keep = qEnvironmentVariable("KV_KEEP_PDF");
    if (!keep.isEmpty()) QFile::copy(pdf, keep);
    const std::vector<kv::test::PdfPage> pages = kv::test::pdf_pages(pdf);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(pages[0].text().contains(acc::kUnbalancedTitle));
    static const QRegularExpression number(QStringLiteral("Page : (\\d+)"));
    for (size_t i = 1; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QString text = pages[i].text();
        const QRegularExpressionMatch m = number.match(text);
        ASSERT_TRUE(m.hasMatch()) << text.toStdString();
        EXPECT_EQ(m.captured(1).toInt(), static_cast<int>(i) + 1);
        EXPECT_EQ(text.count(QStringLiteral("Page :")), 1);
        for (const char* head : {"Pièce", "Date", "Libellé", "Compte", "Débit", "Crédit"})
            for (const kv::test::PdfWord& w : pages[i].words)
                EXPECT_NE(w.text, QString::fromUtf8(head)) << head;
    }
    EXPECT_TRUE(pages[2].text().contains(QStringLiteral("TOTAUX DU JOURNAL")));
}

}  // namespace

namespace {

TEST_F(TrsfacWindow, ADeletedClientIsToldAndARateMissingLeavesItsInvoiceToTransfer) {
    open(QStringLiteral("JX"));
    co_->fillStandard();
    TestInvoice gone;
    gone.no = QStringLiteral("000095");
    gone.datf = QStringLiteral("02/03/2024");
    gone.ech = QStringLiteral("02/04/2024");
    gone.clt = QStringLiteral("000777");  // no such client any more
    gone.nom = QStringLiteral("ANCIEN CLIENT");
    gone.ht = 100.0;
    gone.tv1 = 20.0;
    gone.ttc = 120.0;
    gone.lines = {{QStringLiteral("PROT01"), 100.0}};
    co_->addInvoice(gone);
    TestInvoice norate = gone;
    norate.no = QStringLiteral("000096");
    norate.clt = QStringLiteral("000003");
    norate.mon = QStringLiteral("USD");
    norate.eur = 0;
    co_->addInvoice(norate);
    start();
    select();
    transfer();
    const QStringList texts = messages_.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("le client 000777 a été supprimé ")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Les factures suivantes ne sont pas transférées, leur devise n'a pas de "
                                              "taux de change : 000096. Elles restent à transférer.")));
    EXPECT_EQ(co_->mark(QStringLiteral("000095")), "T");
    EXPECT_EQ(co_->mark(QStringLiteral("000096")), "N");
    // The deleted client's line is on its code; its known article gets the default account.
    EXPECT_EQ(co_->compta.scalar(QStringLiteral("select mvt_cpt from strecrit where mvt_pie = 1 and mvt_mvt = 1")).toString(),
              "000777");
    EXPECT_EQ(co_->vente.scalar(QStringLiteral("select fac_imp from strfacl where fac_no = '000095' and fac_lg = '001'"))
                  .toString(),
              "700000000");
    expectBalancedPieces();
}

// Figures of the detailed journal stay between its column rules: a usual one at its place and
// size, one too wide for its column in a smaller size, still ending on the column's edge; the
// totals too.
TEST(TrsfacPrint, WideFiguresOfTheJournalStayInsideTheirColumns) {
    print::RecordingScope scope;
    double y = 500;
    std::vector<acc::JournalEntry> entries(3);
    const double amounts[] = {1234.5, 98765432.1, 98766666.6};
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].pie = 1;
        entries[i].mvt = static_cast<int>(i) + 1;
        entries[i].lib = QStringLiteral("FACTURE N° 000001/CLINIQUE");
        entries[i].dte = QStringLiteral("01/03/2024");
        entries[i].cpt = QStringLiteral("70000000%1").arg(i);
        entries[i].cod = i < 2 ? QStringLiteral("D") : QStringLiteral("C");
        entries[i].mon = amounts[i];
    }
    acc::edition_journal(scope.printer(), y, entries, QStringLiteral("SOCIETE TEST"));
    print::Printer& p = scope.printer();
    int figures = 0;
    for (const print::PrintOp& op : scope.recording().opsOf(print::OpKind::Text)) {
        if (op.text != QStringLiteral("1234,50") && op.text != QStringLiteral("98765432,10") &&
            op.text != QStringLiteral("98766666,60"))
            continue;
        ++figures;
        p.setFontName(op.font.name);
        p.setFontSize(op.font.size);
        p.setFontBold(op.font.bold);
        const double edge = op.x + p.textWidth(op.text);
        const bool debit = std::abs(edge - 9000) < 0.5;
        EXPECT_TRUE(debit || std::abs(edge - 10800) < 0.5) << op.text.toStdString() << " ends at " << edge;
        EXPECT_GT(op.x, debit ? 8000 : 9600) << op.text.toStdString();
        // Eleven characters fit the credit column, not the narrower debit one.
        EXPECT_EQ(op.font.size < 8, debit && op.text != QStringLiteral("1234,50")) << op.text.toStdString();
    }
    EXPECT_EQ(figures, 5);  // three entries, two totals
    for (const print::PrintOp& op : scope.recording().opsOf(print::OpKind::Text)) {
        if (op.text == QStringLiteral("TOTAUX DU JOURNAL")) {
            EXPECT_EQ(op.font.size, 8);
        }
    }
}

// Pieces whose labels are as long as a company's label gets (its number and 25 letters of the
// client's name), in wide capitals, printed to a PDF file: each label whole before the mark
// that ends its column, no word over another or under a mark.
TEST(TrsfacPrint, WideLabelsOfTheJournalStayBeforeTheirMark) {
    const QString label = QStringLiteral("000001") + QString(25, u'W');
    std::vector<acc::JournalEntry> entries(4);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].pie = static_cast<int>(i / 2) + 1;
        entries[i].mvt = static_cast<int>(i % 2) + 1;
        entries[i].lib = i < 2 ? label : QStringLiteral("FACTURE N° 000002/CLINIQUE");
        entries[i].dte = QStringLiteral("01/03/2024");
        entries[i].cpt = i % 2 == 0 ? QStringLiteral("411000000000010") : QStringLiteral("706000000");
        entries[i].cod = i % 2 == 0 ? QStringLiteral("D") : QStringLiteral("C");
        entries[i].mon = 571.2;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("journal.pdf");
    {
        std::unique_ptr<print::Printer> pdf(print::Printer::makePdf(file));
        double y = acc::begin_unbalanced_list(*pdf);
        acc::edition_journal(*pdf, y, entries, QStringLiteral("SOCIETE TEST"));
    }
    const std::vector<kv::test::PdfPage> pages = kv::test::pdf_pages(file);
    // The title page of the print job, then the journal's page.
    ASSERT_EQ(pages.size(), 2u);
    // The rows of dashes between the pieces meet the marks by design.
    QStringList faults = kv::test::pdf_layout_faults(pages);
    faults.removeIf([](const QString& f) { return f.contains(QStringLiteral("« ---")); });
    EXPECT_EQ(faults, QStringList());
    EXPECT_TRUE(kv::test::pdf_whole(pages, label)) << pages.back().text().toStdString();
    const double mark = 4500 / 20.0 + 9;  // the label column's mark, 1/8 inch in
    for (const kv::test::PdfWord& w : pages.back().words)
        if (w.text.startsWith(QStringLiteral("000001"))) EXPECT_LT(w.box.right(), mark) << w.text.toStdString();
}

// The recap of accounts whose labels in the chart are wide capitals, one of them with a debit
// amount of twelve characters, printed to a PDF file: each label whole before the debit amount
// of its row, no word over another, nothing past the paper's edge.
TEST(TrsfacPrint, WideLabelsOfTheRecapStayBeforeTheirAmounts) {
    kv::test::AccountingCompany co(QStringLiteral("JX"));
    const QString wide(30, u'W');  // the chart's full length
    co.compta.execute(QStringLiteral("insert into strplan (cpt_aff, cpt_lib) values ('706000000', ?)"), {wide});
    co.compta.execute(QStringLiteral("insert into strplan (cpt_aff, cpt_lib) values ('707000000', ?)"), {wide});
    std::vector<acc::JournalEntry> entries(2);
    const char* accounts[] = {"706000000", "707000000"};
    const double amounts[] = {987654321.1, 12.5};
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].pie = 1;
        entries[i].mvt = static_cast<int>(i) + 1;
        entries[i].lib = QStringLiteral("FACTURE N° 000001/CLINIQUE");
        entries[i].dte = QStringLiteral("01/03/2024");
        entries[i].cpt = QString::fromLatin1(accounts[i]);
        entries[i].cod = QStringLiteral("D");
        entries[i].mon = amounts[i];
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("recap.pdf");
    {
        std::unique_ptr<print::Printer> pdf(print::Printer::makePdf(file));
        double y = acc::begin_unbalanced_list(*pdf);
        acc::edition_recap(*pdf, y, entries, co.compta, QStringLiteral("SOCIETE TEST"));
    }
    const std::vector<kv::test::PdfPage> pages = kv::test::pdf_pages(file);
    ASSERT_EQ(pages.size(), 2u);  // the title page of the print job, then the recap's page
    EXPECT_EQ(kv::test::pdf_overlaps(pages), QStringList());
    EXPECT_EQ(kv::test::pdf_outside(pages), QStringList());
    int labels = 0;
    for (const kv::test::PdfWord& w : pages.back().words) labels += w.text == wide ? 1 : 0;
    EXPECT_EQ(labels, 2) << pages.back().text().toStdString();
}

// The journal follows the title page of the print job, whether or not lists were printed under
// the title: no column heads of its own (its rows say what they hold), each page numbered as
// the print job counts it (its first page is page 2), and a client account of fifteen
// characters apart from its amount.
TEST(TrsfacPrint, TheJournalHasNoColumnHeadsAndCarriesThePrintJobsPageNumber) {
    std::vector<acc::JournalEntry> entries(2);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].pie = 1;
        entries[i].mvt = static_cast<int>(i) + 1;
        entries[i].lib = QStringLiteral("FACTURE N° 000001/CLINIQUE");
        entries[i].dte = QStringLiteral("01/03/2024");
        entries[i].cod = i == 0 ? QStringLiteral("D") : QStringLiteral("C");
        entries[i].mon = 571.2;
    }
    entries[0].cpt = QStringLiteral("411000000000010");
    entries[1].cpt = QStringLiteral("706000000");
    for (bool withList : {false, true}) {
        SCOPED_TRACE(withList ? "after a list" : "alone");
        print::RecordingScope scope;
        print::Printer& p = scope.printer();
        double y = acc::begin_unbalanced_list(p);
        if (withList) acc::print_left_over(p, y, {QStringLiteral("000009")});
        acc::edition_journal(p, y, entries, QStringLiteral("SOCIETE TEST"));
        const print::Recording& rec = scope.recording();
        const int journalPage = 2;
        EXPECT_EQ(rec.pageCount(), journalPage);
        EXPECT_EQ(rec.texts(1), withList ? (QStringList{acc::kUnbalancedTitle,
                                                        QStringLiteral("LES FACTURES SUIVANTES NE SONT PAS TRANSFEREES"),
                                                        QStringLiteral("SOIT LEURS MONTANTS SONT NULS, SOIT VOUS DEVEZ LES REEDITER"),
                                                        QStringLiteral("VOUS DEVEZ LES VERIFIER, ET SI BESOIN LES PASSER "
                                                                       "MANUELLEMENT EN COMPTA"),
                                                        QStringLiteral("FACTURE N° 000009")})
                                         : QStringList{acc::kUnbalancedTitle});
        const print::PrintOp* number = rec.findText(QStringLiteral(" %1").arg(journalPage));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->page, journalPage);
        EXPECT_EQ(number->x, 11000);
        EXPECT_EQ(number->y, 200);
        // Between the header's two rules (y 500 and 800) nothing is printed.
        for (const print::PrintOp& op : rec.opsOf(print::OpKind::Text, journalPage))
            EXPECT_FALSE(op.y > 500 && op.y < 800) << op.text.toStdString() << " at " << op.y;
        for (const char* head : {"Pièce", "Date", "Libellé", "Compte", "Débit", "Crédit"})
            EXPECT_EQ(rec.findText(QString::fromUtf8(head)), nullptr) << head;
        const print::PrintOp* account = rec.findText(QStringLiteral("411000000000010"));
        const print::PrintOp* amount = rec.findText(QStringLiteral("571,20"));
        ASSERT_TRUE(account && amount);
        p.setFontName(account->font.name);
        p.setFontSize(account->font.size);
        p.setFontBold(account->font.bold);
        EXPECT_LT(account->x + p.textWidth(account->text), 8000);  // left of the debit column's rule
        EXPECT_GT(amount->x, 8000);
        p.setFontBold(false);
    }
}

TEST(TrsfacPrint, TheListOfUnbalancedEntriesTakesSixtyEightLinesAPage) {
    print::RecordingScope scope;
    double y = acc::begin_unbalanced_list(scope.printer());
    std::vector<acc::JournalEntry> entries(69);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].lib = QStringLiteral("LIGNE %1").arg(i + 1);
        entries[i].dte = QStringLiteral("01/03/2024");
        entries[i].cod = QStringLiteral("D");
        entries[i].mon = 1.5;
    }
    acc::print_unbalanced(scope.printer(), y, entries);
    const print::Recording& rec = scope.recording();
    EXPECT_EQ(rec.pageCount(), 2);
    EXPECT_EQ(rec.findText(QStringLiteral("LIGNE 68 01/03/2024 D 1,5"))->page, 1);
    EXPECT_EQ(rec.findText(QStringLiteral("LIGNE 68 01/03/2024 D 1,5"))->y, 14100);
    const print::PrintOp* next = rec.findText(QStringLiteral("LIGNE 69 01/03/2024 D 1,5"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->page, 2);
    EXPECT_EQ(next->y, 700);
    EXPECT_EQ(rec.texts(2).count(acc::kUnbalancedTitle), 1);
}

}  // namespace

namespace {

// A transfer whose file cannot be written keeps nothing: its journal, marks and staging rows
// are rolled back and the previous journal stays for a redo. The redo then exports the last
// transfer again and a new transfer takes the waiting invoices: every invoice reaches one file
// once.
TEST_F(TrsfacWindow, AnExportFileThatCannotBeWrittenKeepsNothingThenRedoAndNextTransferExportEachInvoiceOnce) {
    open(QStringLiteral("QX"));
    co_->fillStandard();
    const QString folder = kv::gv().chemin_user;
    start();
    select(QStringLiteral("16032024"));  // 000101 only
    transfer();
    ASSERT_TRUE(w_.isNull());
    const QByteArray first = co_->userFile(QStringLiteral("sam.TXT"));
    ASSERT_TRUE(first.contains("FACTURE N\xb0 000101"));
    const int firstEntries = co_->compta.scalar(QStringLiteral("select count(*) from strecrit")).toInt();

    // The work folder is a file: the export cannot be created there.
    const QString blocked = QDir(co_->inst.users()).filePath(QStringLiteral("bloque"));
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    kv::gv().chemin_user = blocked + QLatin1Char('/');
    const qsizetype before = messages_.texts().size();
    start();
    select();
    transfer();
    ASSERT_FALSE(w_.isNull());  // the window stays
    EXPECT_TRUE(messages_.last().endsWith(QStringLiteral("Les factures restent à transférer."))) << messages_.last().toStdString();
    const QStringList failed = messages_.texts().mid(before);
    EXPECT_FALSE(failed.contains(QStringLiteral("FICHIER sage TERMINE")));
    // The journal is asked for before the file; answered "Non", nothing is printed.
    EXPECT_TRUE(failed.contains(kAskJournal));
    EXPECT_EQ(recording_.recording().findText(QStringLiteral("TOTAUX DU JOURNAL")), nullptr);
    for (const char* no : {"000102", "000103"}) EXPECT_EQ(co_->mark(QLatin1String(no)), "N") << no;
    EXPECT_EQ(co_->compta.scalar(QStringLiteral("select count(*) from strecrit")).toInt(), firstEntries);
    EXPECT_EQ(co_->compta.scalar(QStringLiteral("select count(*) from strecrit where mvt_lib like '%000102%'")).toInt(), 0);
    EXPECT_TRUE(co_->vente.scalar(QStringLiteral("select fac_imp from strfacl where fac_no = '000102' and fac_lg = '001'")).isNull());
    w_->close();
    settle();

    // The folder put right, the redo exports the last transfer kept, and marks nothing more.
    kv::gv().chemin_user = folder;
    QFile::remove(QDir(folder).filePath(QStringLiteral("sam.TXT")));
    start();
    click(w_, QStringLiteral("cmdsam"));
    settle();
    EXPECT_EQ(co_->userFile(QStringLiteral("sam.TXT")), first);
    for (const char* no : {"000102", "000103"}) EXPECT_EQ(co_->mark(QLatin1String(no)), "N") << no;

    // The next transfer takes the invoices that wait, and only them.
    start();
    select();
    transfer();
    const QByteArray second = co_->userFile(QStringLiteral("sam.TXT"));
    EXPECT_FALSE(second.contains("000101"));
    EXPECT_TRUE(second.contains("FACTURE N\xb0 000102") || second.contains("AVOIR   N\xb0 000102"));
    EXPECT_TRUE(second.contains("FACTURE N\xb0 000103"));
    for (const char* no : {"000101", "000102", "000103"}) EXPECT_EQ(co_->mark(QLatin1String(no)), "T") << no;
    EXPECT_EQ(pending_files(folder), QStringList());
}

// A file that cannot be put in place (a folder in the way) waits under its work name, the
// pieces and marks kept: each opening of the window tries again and says so while it fails, a
// new transfer is refused meanwhile and changes nothing; once the way is clear the opening puts
// the file in place and offers its copy for the accounting at once, and the next transfer
// exports the invoices that waited, alone: every invoice reaches the accounting folder.
TEST_F(TrsfacWindow, AFileThatCannotBePutInPlaceIsNeverReplacedByTheNextTransfer) {
    open(QStringLiteral("QX"));
    co_->fillStandard();
    const QString folder = kv::gv().chemin_user;
    QTemporaryDir accounting;
    {
        QFile f(QDir(kv::gv().chemin_app).filePath(QStringLiteral("chemin_compta.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(accounting.path().toUtf8() + "\r\n");
    }
    const QString handedOver = QDir(accounting.path()).filePath(QStringLiteral("sam.TXT"));
    const QString askCopy = QStringLiteral("Voulez-vous exporté le fichier généré ? ");
    const QString file = QDir(folder).filePath(QStringLiteral("sam.TXT"));
    ASSERT_TRUE(QDir().mkpath(file));
    start();
    select(QStringLiteral("16032024"));  // 000101 only
    transfer();
    const QString notInPlace = QStringLiteral("Le fichier sam.TXT n'a pas pu être mis en place : un dossier porte ce nom.");
    EXPECT_TRUE(messages_.texts().contains(notInPlace + QStringLiteral("\nLes écritures sont passées : refaites le fichier "
                                                                       "à partir du dernier transfert existant.")))
        << messages_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(co_->mark(QStringLiteral("000101")), "T");
    const QStringList waiting = pending_files(folder);
    ASSERT_EQ(waiting.size(), 1);
    QFile pending(QDir(folder).filePath(waiting.front()));
    ASSERT_TRUE(pending.open(QIODevice::ReadOnly));
    const QByteArray first = pending.readAll();
    pending.close();
    EXPECT_TRUE(first.contains("FACTURE N\xb0 000101"));
    if (w_) w_->close();
    settle();

    const QString redo = QStringLiteral("\nRefaites le fichier à partir du dernier transfert existant avant un nouveau "
                                        "transfert.");
    messages_.clear();
    start();
    EXPECT_EQ(messages_.texts(), QStringList{notInPlace + redo});
    select();
    transfer();
    EXPECT_EQ(messages_.last(), notInPlace + redo + QStringLiteral("\nLes factures restent à transférer."));
    for (const char* no : {"000102", "000103"}) EXPECT_EQ(co_->mark(QLatin1String(no)), "N") << no;
    EXPECT_GT(co_->compta.scalar(QStringLiteral("select count(*) from strecrit where mvt_lib like '%000101%'")).toInt(), 0);
    EXPECT_EQ(co_->compta.scalar(QStringLiteral("select count(*) from strecrit where mvt_lib like '%000103%'")).toInt(), 0);
    EXPECT_EQ(pending_files(folder), waiting);
    w_->close();
    settle();

    ASSERT_TRUE(QDir(file).removeRecursively());
    messages_.clear();
    messages_.on(askCopy, kv::ui::Answer::Yes);
    start();
    ASSERT_GE(messages_.texts().size(), 2);
    EXPECT_EQ(messages_.texts().mid(0, 2),
              (QStringList{"Le fichier sam.TXT du dernier transfert, resté en attente, est maintenant en place : "
                           "transmettez-le à la comptabilité avant un nouveau transfert.",
                           askCopy}));
    EXPECT_EQ(messages_.last(), "Copie terminée");
    EXPECT_EQ(co_->userFile(QStringLiteral("sam.TXT")), first);
    EXPECT_EQ(pending_files(folder), QStringList());
    // The waiting run's file reached the accounting folder before anything else could replace it.
    {
        QFile copy(handedOver);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        const QByteArray reached = copy.readAll();
        EXPECT_EQ(reached, first);
        EXPECT_TRUE(reached.contains("FACTURE N\xb0 000101"));
    }
    messages_.on(askCopy, kv::ui::Answer::Yes);
    messages_.onStart(kReplaceRunOne, kv::ui::Answer::Yes);
    select();
    transfer();
    const QByteArray second = co_->userFile(QStringLiteral("sam.TXT"));
    EXPECT_FALSE(second.contains("000101"));
    EXPECT_TRUE(second.contains("FACTURE N\xb0 000103"));
    {
        QFile copy(handedOver);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), second);
    }
    for (const char* no : {"000101", "000102", "000103"}) EXPECT_EQ(co_->mark(QLatin1String(no)), "T") << no;
    // Each run keeps its row: the one refused meanwhile wrote none.
    EXPECT_EQ(co_->compta.scalar(QStringLiteral("select group_concat(trs_place || trs_remis, ',') from "
                                                "(select * from strtransfert order by rowid)"))
                  .toString(),
              "OO,OO");
}

// The waiting file put in place at an opening whose copy is declined has still not reached the
// accounting: a new transfer is refused, not run over it, until the redo hands it over.
TEST_F(TrsfacWindow, AWaitingFileNotHandedOverRefusesTheNextTransferUntilItsRedo) {
    open(QStringLiteral("QX"));
    co_->fillStandard();
    const QString folder = kv::gv().chemin_user;
    const QString file = QDir(folder).filePath(QStringLiteral("sam.TXT"));
    ASSERT_TRUE(QDir().mkpath(file));
    start();
    select(QStringLiteral("16032024"));  // 000101 only
    transfer();
    if (w_) w_->close();
    settle();
    ASSERT_TRUE(QDir(file).removeRecursively());
    start();  // put in place, the copy declined
    const QByteArray first = co_->userFile(QStringLiteral("sam.TXT"));
    ASSERT_TRUE(first.contains("FACTURE N\xb0 000101"));
    const QString refusal = QStringLiteral("Le fichier sam.TXT du dernier transfert n'a pas été transmis à la "
                                           "comptabilité : refaites le fichier à partir du dernier transfert "
                                           "existant avant un nouveau transfert.");
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        messages_.clear();
        click(w_, QStringLiteral("cmdnew"));
        EXPECT_EQ(messages_.texts(), QStringList{refusal});
        EXPECT_FALSE(find<QWidget>(w_, QStringLiteral("Frame1"))->isVisible());
        EXPECT_EQ(co_->userFile(QStringLiteral("sam.TXT")), first);
        EXPECT_EQ(co_->mark(QStringLiteral("000103")), "N");
        w_->close();
        settle();
        start();  // the next opening offers the copy again
    }
    messages_.clear();
    click(w_, QStringLiteral("cmdsam"));
    settle();
    EXPECT_EQ(co_->userFile(QStringLiteral("sam.TXT")), first);
    start();
    select();
    transfer();
    EXPECT_TRUE(co_->userFile(QStringLiteral("sam.TXT")).contains("FACTURE N\xb0 000103"));
    EXPECT_FALSE(messages_.texts().contains(refusal));
}

// The window opened again from the menu while its run waits on a question is refused, told:
// the run keeps its files and ends as it would have.
TEST_F(TrsfacWindow, ReopeningTheWindowWhileItsRunAsksIsRefused) {
    open(QStringLiteral("QX"));
    co_->fillStandard();
    auto& registry = kv::WindowRegistry::instance();
    registry.add(QStringLiteral("QV_trsfac"), [] { return new acc::QV_trsfac; });
    struct ReopenOnQuestion : AnswersByText {
        QPointer<QWidget> reopened;
        kv::ui::Answer show(const kv::ui::Message& message) override {
            if (message.text == kAskJournal)
                reopened = kv::WindowRegistry::instance().open(QStringLiteral("QV_trsfac"));
            return AnswersByText::show(message);
        }
    } asking;
    w_ = qobject_cast<acc::QV_trsfac*>(registry.open(QStringLiteral("QV_trsfac")));
    ASSERT_FALSE(w_.isNull());
    settle();
    select();
    transfer();
    EXPECT_EQ(asking.reopened.data(), nullptr);
    EXPECT_TRUE(asking.texts().contains(QStringLiteral("Un transfert est en cours dans cette fenêtre : répondez à sa "
                                                       "question et laissez-le finir avant de rouvrir le transfert.")))
        << asking.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(asking.texts().contains(QStringLiteral("FICHIER sage TERMINE")));
    EXPECT_EQ(co_->userFile(QStringLiteral("sam.TXT")), expected_file(QStringLiteral("sam_QX.txt")));
    for (const char* no : {"000101", "000102", "000103"}) EXPECT_EQ(co_->mark(QLatin1String(no)), "T") << no;
    registry.closeAll();
    registry.clearFactories();
}

// A client whose accounting code does not fit the account column of the company's export file
// is refused by name: its invoices wait, the other clients' are transferred, nothing is shifted
// or cut. A letter code of the fixed-column Sage file fits its wider auxiliary column.
TEST_F(TrsfacWindow, AClientAccountLongerThanTheFilesColumnIsRefusedByName) {
    const struct {
        const char* code;
        const char* file;
        const char* account;  // of client 000003
        int room;             // 0: it fits
    } cases[] = {
        {"QX", "sam.TXT", "411000000000003", 9},
        {"KJ", "ECRIT.TXT", "4110000003", 9},
        {"ZK", "sage.TXT", "C00000000003", 9},
        {"QX", "sam.TXT", "HOPITALNORDSA", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.account);
        open(QLatin1String(c.code));
        co_->fillStandard();
        co_->mondrel.execute(QStringLiteral("update strclient set clt_ccmx = ? where clt_cod = '000003'"),
                             {QLatin1String(c.account)});
        messages_.clear();
        start();
        select();
        transfer();
        const QString refusal =
            QStringLiteral("Le compte comptable « %1 » du client 000003 HOPITAL NORD SA ne tient pas dans la colonne "
                           "du fichier %2 (%3 caractères au plus). Les factures suivantes ne sont pas transférées : "
                           "000103. Corrigez le compte sur la fiche du client : elles restent à transférer.")
                .arg(QLatin1String(c.account), QLatin1String(c.file))
                .arg(c.room);
        bool refused = false;
        for (const QString& t : messages_.texts()) refused = refused || t.startsWith(QStringLiteral("Le compte comptable"));
        EXPECT_EQ(refused, c.room > 0);
        if (c.room > 0) {
            EXPECT_TRUE(messages_.texts().contains(refusal)) << messages_.texts().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(co_->mark(QStringLiteral("000103")), c.room > 0 ? "N" : "T");
        for (const char* no : {"000101", "000102"}) EXPECT_EQ(co_->mark(QLatin1String(no)), "T") << no;
        const QByteArray exported = co_->userFile(QLatin1String(c.file));
        EXPECT_FALSE(exported.isEmpty());
        EXPECT_EQ(exported.contains(QByteArray(c.account)), c.room == 0);
        EXPECT_EQ(exported.contains("000103"), c.room == 0);
        if (w_) w_->close();
        settle();
    }
}

// A journal left by a run that stopped before its marks (its invoices still "N"): the redo
// marks the invoices it exports, so that the next transfer does not post them again.
TEST_F(TrsfacWindow, TheRedoMarksTheInvoicesOfTheJournalItExports) {
    open(QStringLiteral("KJ"));
    co_->fillStandard();
    start();
    select();
    transfer();
    co_->vente.execute(QStringLiteral("update strface set fac_cpt = 'N'"));
    start();
    click(w_, QStringLiteral("cmdccmx"));
    settle();
    EXPECT_EQ(co_->userFile(QStringLiteral("ECRIT.TXT")), expected_file(QStringLiteral("ccmx_KJ.txt")));
    for (const char* no : {"000101", "000102", "000103"}) EXPECT_EQ(co_->mark(QLatin1String(no)), "T") << no;
    EXPECT_EQ(co_->mark(QStringLiteral("000104")), "N");  // never in the journal
    EXPECT_EQ(co_->mark(QStringLiteral("000105")), "N");
}

// A workstation without a printer whose operator cancels the dialog at the opening: the
// window opens and transfers, without the printed lists.
TEST_F(TrsfacWindow, WithoutAPrinterACancelledDialogLeavesTheWindowWorking) {
    open(QStringLiteral("JX"));
    co_->fillStandard();
    print::FixedPrinters none({});
    auto previous = print::current_printer_handle();
    print::set_current_printer(nullptr);
    dialog_.cancel();
    start();
    ASSERT_FALSE(w_.isNull());
    EXPECT_TRUE(w_->isVisible());
    for (const QString& t : messages_.texts()) EXPECT_FALSE(t.contains(QStringLiteral("484"))) << t.toStdString();
    ASSERT_TRUE(find<QWidget>(w_, QStringLiteral("cmdsage"))->isVisible());
    select();
    transfer();
    EXPECT_EQ(co_->mark(QStringLiteral("000101")), "T");
    EXPECT_EQ(co_->userFile(QStringLiteral("ExportecrituresAPI.txt")), expected_file(QStringLiteral("ciel_JX.txt")));
    EXPECT_TRUE(messages_.texts().contains(QStringLiteral("FICHIER ExportecrituresAPI.txt TERMINE")));
    EXPECT_TRUE(w_.isNull());
    print::set_current_printer(previous);
}

// The transfer shows its progress: one count per invoice selected, up to all of them.
TEST_F(TrsfacWindow, TheTransferCountsItsInvoices) {
    open(QStringLiteral("JX"));
    co_->fillStandard();
    start();
    select();
    const int selected = find<kv::ui::DataGrid>(w_, QStringLiteral("DBGrid1"))->rowCountShown();
    ASSERT_GT(selected, 1);
    std::vector<std::pair<int, int>> counts;
    QString title;
    kv::ui::set_progress_observer([&](const QString& t, int done, int total) {
        title = t;
        counts.emplace_back(done, total);
    });
    transfer();
    kv::ui::set_progress_observer({});
    EXPECT_EQ(title, QStringLiteral("Transfert en comptabilité"));
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), std::make_pair(0, selected));
    EXPECT_EQ(counts.back(), std::make_pair(selected, selected));
    expectBalancedPieces();
}

}  // namespace

namespace {

// The shared set with neighbours: a second year (December 2023, selected up to the date but
// not by the month of company ZK), an invoice of March already transferred, a fourth client
// of another tax area and enough invoices of two clients for the journal to take pages.
void fill_neighbours(AccountingCompany& co) {
    co.fillStandard();
    co.addClient(QStringLiteral("000004"), QStringLiteral("PHARMACIE EST"), QStringLiteral("M"), QStringLiteral("000004"),
                 QStringLiteral("411000004"));
    TestInvoice done = clinic_invoice(QStringLiteral("000100"), QStringLiteral("10/03/2024"), QStringLiteral("10/04/2024"));
    done.cpt = QStringLiteral("T");
    done.ht = 50.0;
    done.tv1 = 10.0;
    done.ttc = 60.0;
    done.lines = {{QStringLiteral("PROT01"), 50.0}};
    co.addInvoice(done);
    for (int i = 0; i < 24; ++i) {
        const bool lastYear = i % 3 == 0;
        const bool credit = i % 7 == 4;
        TestInvoice f = clinic_invoice(QStringLiteral("%1").arg(lastYear ? 900 + i : 200 + i, 6, 10, QLatin1Char('0')),
                                       lastYear ? QStringLiteral("%1/12/2023").arg(1 + i, 2, 10, QLatin1Char('0'))
                                                : QStringLiteral("%1/03/2024").arg(1 + i, 2, 10, QLatin1Char('0')),
                                       QStringLiteral("30/04/2024"));
        if (i % 2) {
            f.clt = QStringLiteral("000004");
            f.nom = QStringLiteral("PHARMACIE EST");
        }
        const double sign = credit ? -1.0 : 1.0;
        const double a = sign * (100.0 + 12.5 * i), b = sign * (40.0 + i);
        f.ht = a + b;
        f.tv1 = std::round((a + b) * 20.0) / 100.0;
        f.ttc = a + b + f.tv1.toDouble();
        f.lines = {{QStringLiteral("PROT01"), a}, {QStringLiteral("VIS02"), b}, {QStringLiteral("PROT01"), QVariant()}};
        co.addInvoice(f);
    }
}

// Everything a transfer leaves as text: the journal and staging rows, the line accounts, the
// marks, the run, the export file's bytes, the messages and every printed operation (the
// printout's date and time masked).
QString transfer_output(const AccountingCompany& co, acc::Package package, const QStringList& messages,
                        const print::Recording& rec) {
    QString out;
    auto table = [&](const QString& title, const QString& sql) {
        out += QStringLiteral("== ") + title + QLatin1Char('\n');
        for (kv::db::Recordset rs = (title.startsWith(QLatin1String("vente")) ? co.vente : co.compta).openRecordset(sql);
             !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldNames().size(); ++i) {
                const QVariant v = rs.value(i);
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            out += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    };
    table(QStringLiteral("compta strecrit"), QStringLiteral("select * from strecrit order by rowid"));
    table(QStringLiteral("compta staging"),
          QStringLiteral("select * from ") + acc::staging_table(package) + QStringLiteral(" order by rowid"));
    table(QStringLiteral("compta strtransfert"), QStringLiteral("select trs_fichier, trs_place from strtransfert"));
    table(QStringLiteral("vente strfacl"), QStringLiteral("select fac_aa, fac_no, fac_lg, fac_imp from strfacl order by rowid"));
    table(QStringLiteral("vente strface"), QStringLiteral("select fac_aa, fac_no, fac_cpt from strface order by rowid"));
    out += QStringLiteral("== file\n") +
           QString::fromLatin1(co.userFile(acc::export_file_name(package))).replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n\n"));
    out += QStringLiteral("== messages\n") + messages.join(QLatin1Char('\n')) + QLatin1Char('\n');
    out += QStringLiteral("== print\n");
    static const QRegularExpression stamp(QStringLiteral("^Edition du : .*"));
    for (const print::PrintOp& op : rec.ops()) {
        out += QStringLiteral("%1 d%2 p%3 %4,%5 %6,%7 w%8 %9 %10%11%12 %13\n")
                   .arg(static_cast<int>(op.kind))
                   .arg(op.document)
                   .arg(op.page)
                   .arg(op.x)
                   .arg(op.y)
                   .arg(op.x2)
                   .arg(op.y2)
                   .arg(op.draw_width)
                   .arg(op.font.name)
                   .arg(op.font.size)
                   .arg(op.font.bold ? QStringLiteral("b") : QString())
                   .arg(op.font.italic ? QStringLiteral("i") : QString())
                   .arg(QString(op.text).replace(stamp, QStringLiteral("Edition du : <date>")));
    }
    return out;
}

struct OutputCase {
    const char* code;
    bool detailed;  // the detailed journal printed, else the recap by account
};

class TrsfacOutput : public TrsfacWindow, public ::testing::WithParamInterface<OutputCase> {};

// The whole output of a transfer with neighbours, byte for byte as kept in
// tests/accounting/expected (a difference is written beside the temporary files to compare).
TEST_P(TrsfacOutput, TheTransferWritesAndPrintsExactlyTheOutputKept) {
    const OutputCase& c = GetParam();
    open(QLatin1String(c.code));
    fill_neighbours(*co_);
    co_->compta.execute(QStringLiteral("insert into strplan (cpt_aff, cpt_lib) values ('445710000', 'TVA COLLECTEE 20')"));
    messages_.on(kAskJournal, kv::ui::Answer::Yes);
    messages_.on(kAskDetailed, c.detailed ? kv::ui::Answer::Yes : kv::ui::Answer::No);
    start();
    select();
    transfer();
    settle();
    const acc::Package package = acc::package_of(QLatin1String(c.code));
    const QString actual = transfer_output(*co_, package, messages_.texts(), recording_.recording());
    const QString name = QStringLiteral("transfer_%1.txt").arg(QLatin1String(c.code));
    const QByteArray expected = expected_file(name);
    if (actual.toUtf8() != expected) {
        QFile f(QDir(QDir::tempPath()).filePath(name));
        if (f.open(QIODevice::WriteOnly)) f.write(actual.toUtf8());
        ADD_FAILURE() << "the output differs from expected/" << name.toStdString() << ": see "
                      << f.fileName().toStdString();
    }
    // Not a trivial output: pieces of both years (of March only for ZK, which takes the month
    // whatever the marks) and, after the list of the run, a detailed journal of two pages or
    // the recap's page.
    EXPECT_GT(co_->compta.scalar(QStringLiteral("select count(*) from strecrit")).toInt(), 40);
    EXPECT_EQ(recording_.recording().pageCount(), c.detailed ? 4 : 2);
}

INSTANTIATE_TEST_SUITE_P(Packages, TrsfacOutput,
                         ::testing::Values(OutputCase{"JX", true}, OutputCase{"KJ", true}, OutputCase{"ZK", false},
                                           OutputCase{"QX", false}),
                         [](const ::testing::TestParamInfo<OutputCase>& i) { return std::string(i.param.code); });

}  // namespace

namespace {

// The window's print job begins with the title of the list of unbalanced entries, even when the
// run has none to list; the journal that follows on a new page of the same job carries that
// job's page number: 2 for the redo of a clean run.
TEST_F(TrsfacWindow, TheRedosJournalFollowsTheListsTitlePageOfItsJob) {
    open(QStringLiteral("KJ"));
    co_->fillStandard();
    start();
    select();
    transfer();
    ASSERT_TRUE(w_.isNull());
    messages_.on(kAskJournal, kv::ui::Answer::Yes);
    messages_.on(kAskDetailed, kv::ui::Answer::Yes);
    start();
    click(w_, QStringLiteral("cmdccmx"));
    settle();
    const print::Recording& rec = recording_.recording();
    ASSERT_EQ(rec.documentCount(), 2);
    EXPECT_TRUE(rec.texts(1, 2).contains(acc::kUnbalancedTitle)) << rec.texts(1, 2).join(u'|').toStdString();
    const print::PrintOp* totals = rec.findText(QStringLiteral("TOTAUX DU JOURNAL"), 2);
    ASSERT_NE(totals, nullptr);
    EXPECT_EQ(totals->page, 2);
    QString number;
    for (const print::PrintOp& op : rec.opsOf(print::OpKind::Text, 0, 2))
        if (op.x == 11000 && op.y == 200) number = op.text;
    EXPECT_EQ(number, QStringLiteral(" 2"));
}

}  // namespace

namespace {

struct AbandonCase {
    const char* name;
    const char* code;
    bool select;  // the invoices selected before the button, else from the window's first state
    const char* button;
    const char* message;
};

class TrsfacAbandon : public TrsfacWindow, public ::testing::WithParamInterface<AbandonCase> {};

// Each abandon button ends the print job begun at the load: the page titled with the list of
// unbalanced entries is printed, although nothing was listed under the title.
TEST_P(TrsfacAbandon, PrintsTheTitlePageOfThePrintJob) {
    const AbandonCase& c = GetParam();
    open(QLatin1String(c.code));
    co_->fillStandard();
    start();
    if (c.select) select();
    click(w_, QLatin1String(c.button));
    settle();
    EXPECT_TRUE(w_.isNull());
    EXPECT_EQ(messages_.last(), QString::fromUtf8(c.message));
    const print::Recording& rec = recording_.recording();
    EXPECT_EQ(rec.documentCount(), 1);
    EXPECT_EQ(rec.pageCount(), 1);
    EXPECT_EQ(rec.texts(), QStringList{acc::kUnbalancedTitle});
    const std::vector<print::PrintOp> ends = rec.opsOf(print::OpKind::EndDoc);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends.front().page, 1);  // the document ended holds its page
    const print::PrintOp* title = rec.findText(acc::kUnbalancedTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 0);
    EXPECT_EQ(title->y, 200);
    EXPECT_EQ(title->font.name, "Courier New");
    EXPECT_EQ(title->font.size, 12);
    EXPECT_FALSE(title->font.bold);
}

INSTANTIATE_TEST_SUITE_P(Buttons, TrsfacAbandon,
                         ::testing::Values(AbandonCase{"Cmdfin", "JX", false, "Cmdfin", "Traitement abandonné"},
                                           AbandonCase{"cmdannule", "KQ", false, "cmdannule", "Transfert terminé"},
                                           AbandonCase{"cmdabandon", "JX", true, "cmdabandon", "Transfert terminé"}),
                         [](const ::testing::TestParamInfo<AbandonCase>& i) { return std::string(i.param.name); });

struct CleanRunCase {
    const char* code;
    int pages;  // of the run's print job
};

class TrsfacCleanRun : public TrsfacWindow, public ::testing::WithParamInterface<CleanRunCase> {};

// A transfer whose every piece balances and that leaves no invoice, without its journal printed:
// its print job still holds the title page begun at the load, alone (the fixed-column Sage
// export adds its blank page after it).
TEST_P(TrsfacCleanRun, PrintsTheTitlePageAlone) {
    const CleanRunCase& c = GetParam();
    open(QLatin1String(c.code));
    co_->fillStandard();
    // The month of company ZK takes every invoice of March: the unbalanced one is left out.
    for (const char* table : {"strface", "strfacl"})
        co_->vente.execute(QStringLiteral("delete from %1 where fac_no = '000104'").arg(QLatin1String(table)));
    start();
    select(QStringLiteral("16032024"));  // 000101 (the month of March for ZK)
    transfer();
    settle();
    EXPECT_TRUE(w_.isNull());
    EXPECT_EQ(co_->mark(QStringLiteral("000101")), "T");
    const print::Recording& rec = recording_.recording();
    EXPECT_EQ(rec.documentCount(), 1);
    EXPECT_EQ(rec.texts(1), QStringList{acc::kUnbalancedTitle});
    EXPECT_EQ(rec.texts(), QStringList{acc::kUnbalancedTitle});  // nothing visible on a blank page
    const std::vector<print::PrintOp> ends = rec.opsOf(print::OpKind::EndDoc);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends.front().page, c.pages);  // the pages of the document sent to the printer
}

INSTANTIATE_TEST_SUITE_P(Packages, TrsfacCleanRun,
                         ::testing::Values(CleanRunCase{"JX", 1}, CleanRunCase{"KJ", 1}, CleanRunCase{"ZK", 1},
                                           CleanRunCase{"QX", 2}, CleanRunCase{"KQ", 1}),
                         [](const ::testing::TestParamInfo<CleanRunCase>& i) { return std::string(i.param.code); });

}  // namespace

namespace {

// The redo of a clean run to a PDF file: the title page of the window's print job, then the
// journal numbered from 2 on its own page.
TEST_F(TrsfacWindow, TheRedosJournalToPdfFollowsTheTitlePage) {
    open(QStringLiteral("KJ"));
    co_->fillStandard();
    start();
    select(QStringLiteral("16032024"));  // 000101 only
    transfer();
    ASSERT_TRUE(w_.isNull());
    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("redo.pdf"));
    kv::print::set_current_printer(kv::print::Printer::makePdf(pdf));
    messages_.on(kAskJournal, kYes);
    messages_.on(kAskDetailed, kYes);
    start();
    click(w_, QStringLiteral("cmdccmx"));
    settle();
    const QString keep = qEnvironmentVariable("KV_KEEP_PDF");
    if (!keep.isEmpty()) QFile::copy(pdf, keep);
    const std::vector<kv::test::PdfPage> pages = kv::test::pdf_pages(pdf);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].text().simplified(), acc::kUnbalancedTitle);
    const QString journal = pages[1].text();
    static const QRegularExpression number(QStringLiteral("Page : (\\d+)"));
    const QRegularExpressionMatch m = number.match(journal);
    ASSERT_TRUE(m.hasMatch()) << journal.toStdString();
    EXPECT_EQ(m.captured(1), QStringLiteral("2"));
    EXPECT_TRUE(journal.contains(QStringLiteral("FACTURE 000101/CLINIQUE SUD"))) << journal.toStdString();
    EXPECT_TRUE(journal.contains(QStringLiteral("TOTAUX DU JOURNAL")));
    // The rows of dashes between the pieces meet the marks by design.
    QStringList faults = kv::test::pdf_layout_faults(pages);
    faults.removeIf([](const QString& f) { return f.contains(QStringLiteral("« ---")); });
    EXPECT_EQ(faults, QStringList());
}

}  // namespace
