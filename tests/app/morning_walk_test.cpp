// The README's morning on the demo, played on a fresh demo through the real windows: every menu
// path the walk names is read from the README itself and followed caption by caption in the
// signed-in account's main menu, and the steps that leave rows or files behind are done as
// the walk tells (the demo's holdings, the invoice printed to the default PDF file, the postal
// files and their batch, a selection by lot, the accounting transfer and its file), so that the walk cannot
// drift from the program.
#include "app/demo.h"
#include "app/windows.h"
#include "platform/db/db.h"
#include "platform/print/print_dialog.h"
#include "platform/ui/datagrid.h"
#include "postal/postal_files.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/menu_tree.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace kv::test;
namespace db = kv::db;

namespace {

// The walk's section of the README, its paragraphs joined into single lines.
QString walk_section() {
    QFile f(QStringLiteral(KV_SOURCE_DIR "/README.md"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    const QString text = QString::fromUtf8(f.readAll());
    const int start = text.indexOf(QStringLiteral("## A morning's work on the demo"));
    if (start < 0) return {};
    const int end = text.indexOf(QStringLiteral("\n## "), start + 1);
    QString section = text.mid(start, end < 0 ? -1 : end - start);
    section.replace(QRegularExpression(QStringLiteral("\\n(?!\\n)")), QStringLiteral(" "));
    return section;
}

// A menu path of the walk: the account that follows it and the captions, menu by menu.
struct WalkPath {
    QString account;
    QStringList captions;
    QString text() const { return captions.join(QStringLiteral(" › ")); }
};

// Every "*A › B › C*" of the section, with the account of the "(as `login`" before it.
std::vector<WalkPath> walk_paths(const QString& section) {
    std::vector<WalkPath> out;
    static const QRegularExpression token(QStringLiteral("\\(as `(\\w+)`|\\*([^*]*›[^*]*)\\*"));
    QString account;
    for (auto it = token.globalMatch(section); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            account = m.captured(1);
            continue;
        }
        WalkPath p{account, {}};
        for (const QString& c : m.captured(2).split(QStringLiteral("›"))) p.captions << c.simplified();
        out.push_back(p);
    }
    return out;
}

// A caption as the menu shows it: the mnemonic marks gone, the blanks around trimmed.
QString shown(const QString& caption) {
    QString s = caption;
    s.remove(QLatin1Char('&'));
    return s.simplified();
}

// Follows the captions from the menu bar; the command entry reached, or nullptr.
QAction* follow(QWidget* mainWindow, const QStringList& captions, QString* where) {
    auto* bar = mainWindow->findChild<QMenuBar*>();
    if (!bar) return nullptr;
    QList<QAction*> level = bar->actions();
    QAction* reached = nullptr;
    for (const QString& caption : captions) {
        reached = nullptr;
        for (QAction* a : level)
            if (a->isVisible() && shown(a->text()) == caption) reached = a;
        if (!reached) {
            *where = caption;
            return nullptr;
        }
        level = reached->menu() ? reached->menu()->actions() : QList<QAction*>();
    }
    return reached && !reached->menu() ? reached : nullptr;
}

// The window each path of the walk opens (the last one it asks for).
const std::map<QString, QString> kWindows{
    {"Documents › bons de Commande › Gestion des bons de commande", "QV_facges"},
    {"commandes fournisseurs › les Commandes › Gestion des commandes", "QV_gesfoucde"},
    {"commandes fournisseurs › les Commandes › Edition des commandes", "QV_edtfou"},
    {"commandes fournisseurs › la Livraison /entrées stocks › Livraison/entrées de stocks", "QV_gesfouliv"},
    {"commandes fournisseurs › la Livraison /entrées stocks › Solde d'une commande", "QV_gesfouliv"},
    {"Suivi Cdes › Attente de livraison", "QV_attente"},
    {"Suivi Cdes › encours commande Clients", "QV_visclt"},
    {"Suivi Cdes › encours livraison Fournisseurs", "QV_visfou"},
    {"Documents › Factures / avoirs › Gestion des factures", "QV_facges"},
    {"Documents › Factures / avoirs › Réédition des factures / avoirs", "QV_docedtKstr"},
    {"Documents › Factures / avoirs › Maileva › Réédition des factures / avoirs", "QV_MailevaDoc"},
    {"Documents › Factures / avoirs › Maileva › Préparation du fichier PDF", "QV_MailevaPdf"},
    {"Confirmations de Pose › Gestion des Confirmations Pose", "QV_affipose"},
    {"Confirmations de Pose › Facturation des confirmations", "QV_facpose"},
    {"Confirmations de Pose › Edition des confirmations", "QV_docpose"},
    {"Stocks › Entrées en stock produits suivis", "QV_proges"},
    {"Données › Articles › Gestion des articles", "QV_artges"},
    {"Stocks › Suivi des lots", "QV_suivilot"},
    {"Résa/Planning › Réservation", "QV_resa"},
    {"Résa/Planning › rEception matériel", "QV_resa_mat"},
    {"Documents › Factures / avoirs › Transfert en comptabilité", "QV_trsfac"},
    {"Statistiques › Clients › c.a. par Clients", "QV_staedt"},
    {"Stocks › edItions diverses › Inventaire", "QV_stkedt"},
};

const std::map<QString, QString> kPasswords{{"admin", "adm2026"}, {"claire", "claire26"}, {"sophie", "sophie26"}, {"marc", "marc26"}};

// The print dialog as the operator answers it: the printer of the workstation (recorded), or
// the PDF file the dialog offers when the walk prints to a file.
class PrintDialogAnswers : public kv::print::PrintDialogSeam {
public:
    PrintDialogAnswers() { kv::print::set_print_dialog_seam(this); }
    ~PrintDialogAnswers() override { kv::print::set_print_dialog_seam(nullptr); }
    std::optional<kv::print::DialogChoice> show(QWidget*, const kv::print::DialogPreset&) override {
        ++shown;
        kv::print::DialogChoice c;
        if (file.isEmpty()) {
            c.device_name = QStringLiteral("KORVALIS TEST");
        } else {
            c.device_name = QStringLiteral("PDF");
            c.output_file = file;
        }
        return c;
    }
    QString file;
    int shown = 0;
};

QWidget* shown_window(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == name && top->isVisible()) return top;
    return nullptr;
}

class MorningWalk : public ::testing::Test {
protected:
    void SetUp() override {
        reset_context();
        kv::app::register_windows();
        folder_ = dir_.path() + QStringLiteral("/demo");
        kv::app::create_demo(folder_);
        home_ = qEnvironmentVariable("HOME");
        qputenv("HOME", QFile::encodeName(dir_.path() + QStringLiteral("/home")));
        QDir().mkpath(dir_.path() + QStringLiteral("/home"));
    }
    void TearDown() override {
        kv::WindowRegistry::instance().closeAll();
        settle();
        menu_.reset();
        settle();
        qputenv("HOME", QFile::encodeName(home_));
        reset_context();
    }
    // The main window signed in as the account.
    kv::shell::QV_menu* signIn(const QString& account) {
        kv::WindowRegistry::instance().closeAll();
        settle();
        menu_.reset();
        reset_context();
        menu_ = std::make_unique<kv::shell::QV_menu>(folder_);
        menu_->show();
        sign_in_at(menu_.get(), account, kPasswords.at(account));
        account_ = account;
        return menu_.get();
    }
    // Follows a path of the walk and gives the window it opened.
    QWidget* open(const QString& account, const QString& path) {
        if (account_ != account || !menu_) signIn(account);
        auto& registry = kv::WindowRegistry::instance();
        registry.closeAll();
        settle();
        registry.clearRequests();
        QString missing;
        QAction* entry = follow(menu_.get(), path.split(QStringLiteral(" › ")), &missing);
        if (!entry) {
            ADD_FAILURE() << path.toStdString() << ": no entry \"" << missing.toStdString() << "\"";
            return nullptr;
        }
        EXPECT_TRUE(kv::shell::can_choose(menu_.get(), entry->objectName())) << path.toStdString() << " for " << account.toStdString();
        entry->trigger();
        settle();
        const auto expected = kWindows.find(path);
        if (expected == kWindows.end()) {
            ADD_FAILURE() << path.toStdString() << ": a path of the walk the test does not know";
            return nullptr;
        }
        QWidget* w = shown_window(expected->second);
        EXPECT_NE(w, nullptr) << path.toStdString() << " opened " << registry.requests().join(QLatin1Char(',')).toStdString();
        return w;
    }
    db::Database data(const QString& file) const { return db::Database::open(folder_ + QStringLiteral("/donnees/") + file); }

    QTemporaryDir dir_;
    QString folder_, home_, account_;
    std::unique_ptr<kv::shell::QV_menu> menu_;
};

TEST_F(MorningWalk, TheReadmesMorningPlaysOnAFreshDemo) {
    const QString section = walk_section();
    ASSERT_FALSE(section.isEmpty()) << "the README has no walk";
    const std::vector<WalkPath> paths = walk_paths(section);
    ASSERT_GE(paths.size(), 15u);
    ScriptedMessages messages;
    const kv::print::RecordingScope recording;
    PrintDialogAnswers printDialog;

    // Every path of the walk, for its account, reaches its window through the menus.
    QSet<QString> walked;
    for (const WalkPath& p : paths) {
        SCOPED_TRACE(p.text().toStdString());
        ASSERT_TRUE(kPasswords.count(p.account)) << "account \"" << p.account.toStdString() << "\"";
        // The invoice reprint asks first for the barcode edition: no, the standard one.
        if (p.captions.endsWith(QStringLiteral("Réédition des factures / avoirs")) && p.captions.size() == 3)
            messages.answer(kv::ui::Answer::No);
        open(p.account, p.text());
        walked.insert(p.text());
    }
    for (const auto& [path, window] : kWindows) EXPECT_TRUE(walked.contains(path)) << "the walk no longer names " << path.toStdString();

    // What the demo holds: units in stock in depots 001, 101 and 107, none in 102.
    {
        std::map<QString, int> held;
        for (const QString& file : QDir(folder_ + QStringLiteral("/donnees")).entryList({QStringLiteral("produit_*.mdb")}) +
                                       QStringList{QStringLiteral("mondrel.mdb")}) {
            const db::Database d = data(file);
            if (!d.tableNames().contains(QStringLiteral("strproduit"))) continue;
            for (auto rs = d.openRecordset(QStringLiteral("select num_dep, count(*) from strproduit where coalesce(tes_vte, 'N') <> 'O' "
                                                          "group by num_dep"));
                 !rs.eof(); rs.moveNext())
                held[rs.value(0).toString()] += rs.value(1).toInt();
        }
        for (const char* depot : {"001", "101", "107"}) EXPECT_GT(held[QLatin1String(depot)], 0) << depot;
        EXPECT_EQ(held[QStringLiteral("102")], 0);
        // The consigned units of the Clinique du Parc are kept in the database of its zone.
        EXPECT_GT(data(QStringLiteral("produit_KOD.mdb"))
                      .scalar(QStringLiteral("select count(*) from strproduit where num_dep = '101' and "
                                             "coalesce(tes_vte, 'N') <> 'O'"))
                      .toInt(),
                  0);
        // The two client orders waiting for their delivery.
        const db::Database orders = data(QStringLiteral("commande.mdb"));
        for (const char* ref : {"BC 88412", "CMD-HPB-207"})
            EXPECT_EQ(orders.scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT' and fac_refc = ?"),
                                    {QString::fromLatin1(ref)})
                          .toInt(),
                      1)
                << ref;
        // Every invoice printed once (its totals known); one of the Clinique du Parc already
        // transferred, the others waiting for the transfer.
        const db::Database vente = data(QStringLiteral("vente.mdb"));
        EXPECT_EQ(vente.scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT' and fac_ttc is null")).toInt(), 0);
        EXPECT_EQ(vente.scalar(QStringLiteral("select group_concat(fac_refc || ' ' || fac_clt) from strface where fac_lg = 'ENT' "
                                              "and fac_cpt <> 'N'"))
                      .toString(),
                  QStringLiteral("DEV-PARC-01 000001"));
        EXPECT_GT(vente.scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT' and fac_cpt = 'N'")).toInt(), 0);
        // And sent as postal files, one a document, in the program folder's "FACTURE".
        const QString postal = kv::postal::invoice_folder(folder_);
        for (auto rs = vente.openRecordset(QStringLiteral("select fac_no, fac_clt from strface where fac_lg = 'ENT'"));
             !rs.eof(); rs.moveNext()) {
            const QStringList files = QDir(postal).entryList(
                {QStringLiteral("Client_00%1_FN°_%2_Page_*.pdf").arg(rs.text("fac_clt"), rs.text("fac_no"))}, QDir::Files);
            EXPECT_EQ(files.size(), 1) << rs.text("fac_no").toStdString();
        }
    }

    // The invoice's print: a range of one, the copies as preset, the PDF file the dialog offers.
    {
        const db::Database vente = data(QStringLiteral("vente.mdb"));
        const QString first =
            vente.scalar(QStringLiteral("select min(fac_no) from strface where fac_lg = 'ENT' and fac_ttc > 0")).toString();
        ASSERT_FALSE(first.isEmpty());
        const QString pdf = kv::print::default_pdf_file();
        EXPECT_EQ(pdf, dir_.path() + QStringLiteral("/home/impression.pdf"));
        messages.answer(kv::ui::Answer::No);
        QWidget* w = open(QStringLiteral("admin"), QStringLiteral("Documents › Factures / avoirs › Réédition des factures / avoirs"));
        ASSERT_NE(w, nullptr);
        type_into(w, QStringLiteral("txtfirstfac"), first);
        type_into(w, QStringLiteral("txtlastfac"), first);
        click(w, QStringLiteral("cmdvalide"));
        settle();
        ASSERT_TRUE(find<QWidget>(w, QStringLiteral("txtexpfa"))->isVisible()) << messages.texts().join('|').toStdString();
        EXPECT_EQ(find<QLabel>(w, QStringLiteral("Label6"))->text(), QStringLiteral("Nbre d'exemplaires"));
        EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txtexpfa"))->text(), QStringLiteral("3"));
        printDialog.file = pdf;
        const int before = printDialog.shown;
        click(w, QStringLiteral("Cmdok"));
        settle();
        printDialog.file.clear();
        EXPECT_EQ(printDialog.shown, before + 1);
        const QString text = pdf_text(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("FACTURE N° ") + first)) << text.toStdString();
    }

    // The postal batch: the list of the files to send, then the one batch file beside them.
    {
        const QString postal = kv::postal::invoice_folder(folder_);
        const int files = static_cast<int>(kv::postal::list_invoice_files(postal).size());
        ASSERT_GT(files, 0);
        messages.clear();
        QWidget* w = open(QStringLiteral("admin"), QStringLiteral("Documents › Factures / avoirs › Maileva › Préparation du fichier PDF"));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(messages.texts().contains(QStringLiteral("il y a : %1 à expédier").arg(files)))
            << messages.texts().join('|').toStdString();
        EXPECT_EQ(find<kv::ui::DataGrid>(w, QStringLiteral("DBGrid1"))->rowCountShown(), files);
        const QString batch = QDir(postal).filePath(QStringLiteral("Maileva.pdf"));
        ASSERT_FALSE(QFileInfo::exists(batch));
        click(w, QStringLiteral("cmdvalide2"));
        settle();
        ASSERT_TRUE(QFileInfo::exists(batch)) << messages.texts().join('|').toStdString();
        EXPECT_TRUE(pdf_text(batch).contains(QStringLiteral("FACTURE"))) << "the batch holds the invoices";
    }

    // The pending deliveries: the units set apart for an order or a confirmation.
    {
        messages.clear();
        QWidget* w = open(QStringLiteral("admin"), QStringLiteral("Suivi Cdes › Attente de livraison"));
        ASSERT_NE(w, nullptr);
        // The demo has none.
        EXPECT_EQ(find<kv::ui::DataGrid>(w, QStringLiteral("DBGrid2"))->rowCountShown(), 0);
        EXPECT_TRUE(messages.texts().contains(QStringLiteral("Aucun produit en attente de livraison")))
            << messages.texts().join('|').toStdString();
    }

    // The inventory of every zone, printed.
    {
        const kv::print::RecordingScope printer;
        messages.clear();
        QWidget* w = open(QStringLiteral("admin"), QStringLiteral("Stocks › edItions diverses › Inventaire"));
        ASSERT_NE(w, nullptr);
        click(w, QStringLiteral("Cmdvalide"));
        settle();
        EXPECT_GT(printer.recording().pageCount(), 0) << messages.texts().join('|').toStdString();
        // As preset, the recap by depot: the three depots that hold units, not the CHU's.
        for (const char* depot : {"Stock principal", "DEPOT CLINIQUE DU PARC", "DEPOT SAINTE ANNE"})
            EXPECT_NE(printer.recording().findText(QString::fromLatin1(depot)), nullptr)
                << depot << ": " << printer.recording().texts(1).join('|').toStdString();
        EXPECT_EQ(printer.recording().findText(QStringLiteral("DEPOT CHU LILLE")), nullptr);
    }

    // A selection by lot, through the button of the unit window.
    {
        QWidget* units = open(QStringLiteral("admin"), QStringLiteral("Stocks › Entrées en stock produits suivis"));
        ASSERT_NE(units, nullptr);
        click(units, QStringLiteral("Cmdvisustk"));
        settle();
        QWidget* selection = shown_window(QStringLiteral("QV_proedt"));
        ASSERT_NE(selection, nullptr);
        QRadioButton* trade = nullptr;
        for (QRadioButton* r : selection->findChildren<QRadioButton*>())
            if (r->text() == QStringLiteral("Négoce")) trade = r;
        ASSERT_NE(trade, nullptr);
        trade->click();
        settle();
        type_into(selection, QStringLiteral("txtlotart"), QStringLiteral("L23A0452"));
        messages.clear();
        click(selection, QStringLiteral("Cmdvalide"));
        settle();
        auto* grid = find<kv::ui::DataGrid>(selection, QStringLiteral("DBGrid2"));
        const int rows = grid->rowCountShown();
        EXPECT_GT(rows, 0) << messages.texts().join('|').toStdString();
        for (int i = 0; i < rows; ++i) EXPECT_EQ(grid->valueAt(i, QStringLiteral("lot_tri")).toString().trimmed(), QStringLiteral("L23A0452"));
        // Grouped by depot: the unit in stock in 001 and the three sold from 102.
        int quantity = 0;
        QStringList depots;
        for (int i = 0; i < rows; ++i) {
            quantity += grid->valueAt(i, QStringLiteral("qte_tri")).toInt();
            depots << grid->valueAt(i, QStringLiteral("dep_tri")).toString().trimmed();
        }
        depots.sort();
        EXPECT_EQ(depots, QStringList({QStringLiteral("001"), QStringLiteral("102")}));
        EXPECT_EQ(quantity, 4);
        EXPECT_EQ(find<QLabel>(selection, QStringLiteral("Label17"))->text(), QStringLiteral("Nbre sélection : 4"));
    }

    // A client order: "Nouveau document", the client, a line on the "Lignes" tab; closed from
    // "Pied", the new order is printed at once (its copies, then the print dialog) and the
    // window goes back to the list.
    {
        const kv::print::RecordingScope printer;
        QWidget* w = open(QStringLiteral("admin"), QStringLiteral("Documents › bons de Commande › Gestion des bons de commande"));
        ASSERT_NE(w, nullptr);
        const db::Database orders = data(QStringLiteral("commande.mdb"));
        const int before = orders.scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT'")).toInt();
        messages.clear();
        click(w, QStringLiteral("cmdajout2"));
        type_into(w, QStringLiteral("txtcde"), QStringLiteral("000002"));
        click(w, QStringLiteral("Option100_1"));
        click(w, QStringLiteral("cmdajout_l"));
        type_into(w, QStringLiteral("txtref"), QStringLiteral("HAN-TIG-12"));
        type_into(w, QStringLiteral("Txtqtel"), QStringLiteral("1"));
        enter_and_leave(w, QStringLiteral("Txtpx"));
        click(w, QStringLiteral("cmdvalide_l"));
        click(w, QStringLiteral("Option100_2"));
        const int shownBefore = printDialog.shown;
        w->close();
        settle();
        EXPECT_EQ(orders.scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT'")).toInt(), before + 1)
            << messages.texts().join('|').toStdString();
        QWidget* edition = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->findChild<QWidget*>(QStringLiteral("txtexpfa")) &&
                top->findChild<QWidget*>(QStringLiteral("txtexpfa"))->isVisible())
                edition = top;
        ASSERT_NE(edition, nullptr) << "the new order is printed at once: " << messages.texts().join('|').toStdString();
        EXPECT_EQ(find<QLabel>(edition, QStringLiteral("Label6"))->text(), QStringLiteral("Nbre d'exemplaires"));
        type_into(edition, QStringLiteral("txtexpfa"), QStringLiteral("1"));
        click(edition, QStringLiteral("Cmdok"));
        settle();
        EXPECT_EQ(printDialog.shown, shownBefore + 1);
        EXPECT_GT(printer.recording().pageCount(), 0);
        EXPECT_TRUE(find<QWidget>(w, QStringLiteral("DBGrid3"))->isVisible()) << "back to the list";
    }

    // A placement confirmation entered by admin for a clinic of the main file, the CHU de Lille
    // (depot 102, no unit left): the reference asks for the automatic stock entry, the units
    // placed are created with the expiry typed "1/2028", listed, picked and consumed.
    {
        signIn(QStringLiteral("admin"));
        auto& registry = kv::WindowRegistry::instance();
        registry.closeAll();
        settle();
        QString missing;
        QAction* entry = follow(menu_.get(), {"Confirmations de Pose", "Gestion des Confirmations Pose"}, &missing);
        ASSERT_NE(entry, nullptr) << missing.toStdString();
        entry->trigger();
        settle();
        QWidget* w = shown_window(QStringLiteral("QV_gespose"));
        ASSERT_NE(w, nullptr) << "admin enters confirmations";
        const QString day = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        click(w, QStringLiteral("cmdajout"));
        type_into(w, QStringLiteral("Txtclt"), QStringLiteral("000002"));
        type_into(w, QStringLiteral("Mskint"), day);
        type_into(w, QStringLiteral("mskliv"), day);
        click(w, QStringLiteral("cmdvalide"));
        click(w, QStringLiteral("Cmdajoutlig"));
        messages.clear();
        messages.answer(kv::ui::Answer::Yes);
        type_into(w, QStringLiteral("txtref"), QStringLiteral("HAN-CUP-52"));
        EXPECT_TRUE(messages.texts().contains(
            QStringLiteral("aucun produit pour cette référence, voulez-vous faire l'entrée en stock automatique ? ")))
            << messages.texts().join('|').toStdString();
        ASSERT_TRUE(find<QWidget>(w, QStringLiteral("Frame5"))->isVisible());
        type_into(w, QStringLiteral("stk_lot"), QStringLiteral("WALK-01"));
        type_into(w, QStringLiteral("txtdperstk"), QStringLiteral("1/2028"));
        EXPECT_EQ(find<QLineEdit>(w, QStringLiteral("txtdperstk"))->property("text").toString(), QStringLiteral("01/2028"));
        type_into(w, QStringLiteral("stk_qte"), QStringLiteral("1"));
        click(w, QStringLiteral("cmdval_stk"));
        auto* units = find<kv::ui::DataGrid>(w, QStringLiteral("DBGrid11"));
        int group = -1;
        for (int r = 0; r < units->rowCountShown(); ++r)
            if (units->valueAt(r, QStringLiteral("lot_tri")).toString().trimmed() == QLatin1String("WALK-01")) group = r;
        ASSERT_GE(group, 0) << messages.texts().join('|').toStdString();
        units->activateRow(group);
        type_into(w, QStringLiteral("txtqte"), QStringLiteral("1"));
        click(w, QStringLiteral("cmdValidlig"));
        const db::Database mondrel = data(QStringLiteral("mondrel.mdb"));
        EXPECT_EQ(mondrel.scalar(QStringLiteral("select count(*) from strproduit where lot_art = 'WALK-01' and num_dep = '102' "
                                                "and tes_vte = 'L' and dat_per = '2028/01'"))
                      .toInt(),
                  1)
            << messages.texts().join('|').toStdString();
        // Leaving the lines of a renewed line asks for the automatic transfer note ("Non").
        messages.clear();
        click(w, QStringLiteral("Cmdquitlig"));
        settle();
        EXPECT_TRUE(messages.texts().contains(QStringLiteral("Voulez-vous faire un Bon de Transfert automatique ? ")))
            << messages.texts().join('|').toStdString();
        registry.closeAll();
        settle();
    }

    // marc's invoicing of the confirmations: the reminder, the zone, then the day.
    {
        messages.clear();
        QWidget* w = open(QStringLiteral("marc"), QStringLiteral("Confirmations de Pose › Facturation des confirmations"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(messages.texts().value(0), QStringLiteral("vous devez fermer la fenêtre de gestion d'un document de Vente"));
        EXPECT_TRUE(find<QWidget>(w, QStringLiteral("Frame4"))->isVisible()) << "the zone is asked first";
        EXPECT_FALSE(find<QWidget>(w, QStringLiteral("Frame1"))->isVisible());
        // The zone of the Clinique du Parc, whose confirmations wait for their invoice.
        auto* zones = find<QComboBox>(w, QStringLiteral("Combo1"));
        zones->setCurrentIndex(zones->findData(QStringLiteral("KOD")));
        ASSERT_GE(zones->currentIndex(), 0);
        click(w, QStringLiteral("cmdzone_ok"));
        settle();
        EXPECT_TRUE(find<QWidget>(w, QStringLiteral("Frame1"))->isVisible()) << messages.texts().join('|').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, QStringLiteral("mskdatcon")));
        // The day of a confirmation waiting for its invoice, typed there: Return validates it.
        const QString waiting = data(QStringLiteral("cdekstr_KOD.mdb"))
                                    .scalar(QStringLiteral("select fac_dat from strcdee where fac_cpt = 'N' order by rowid limit 1"))
                                    .toString();
        ASSERT_FALSE(waiting.isEmpty());
        auto* day = find<QLineEdit>(w, QStringLiteral("mskdatcon"));
        focus_on(day);
        QTest::keyClicks(day, QString(waiting).remove(QLatin1Char('/')));
        press_key(day, Qt::Key_Return);
        settle();
        EXPECT_TRUE(find<QWidget>(w, QStringLiteral("Frame2"))->isVisible()) << messages.texts().join('|').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, QStringLiteral("Mskdatfac")));
    }

    // The statistics of a fresh demo: the entry itself asks whether to build them.
    {
        messages.clear();
        QWidget* w = open(QStringLiteral("admin"), QStringLiteral("Statistiques › Clients › c.a. par Clients"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(messages.texts().value(0), QStringLiteral("Voulez-vous regénérer le fichiers des statistiques ? "))
            << messages.texts().join('|').toStdString();
    }

    // The accounting transfer: the date, "Ok", "Transfert"; the journal's recap, the file exported.
    {
        const kv::print::RecordingScope printer;  // the printer of its lists, after the PDF file
        const int before = printDialog.shown;
        QWidget* w = open(QStringLiteral("admin"), QStringLiteral("Documents › Factures / avoirs › Transfert en comptabilité"));
        EXPECT_EQ(printDialog.shown, before + 1) << "the window asks for its printer first";
        ASSERT_NE(w, nullptr);
        if (find<QWidget>(w, QStringLiteral("cmdnew"))->isVisible() && !find<QWidget>(w, QStringLiteral("Frame1"))->isVisible())
            click(w, QStringLiteral("cmdnew"));
        type_into(w, QStringLiteral("Mskdat"), QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
        click(w, QStringLiteral("Cmdok"));
        ASSERT_TRUE(find<QWidget>(w, QStringLiteral("cmdvalide"))->isVisible()) << messages.texts().join('|').toStdString();
        messages.clear();
        messages.answer(kv::ui::Answer::Yes);  // "Voulez-vous éditer le journal à transférer ? "
        messages.answer(kv::ui::Answer::No);   // "edition détaillée ? ...": the recap
        messages.answer(kv::ui::Answer::Ok);   // the file is written
        messages.answer(kv::ui::Answer::Yes);  // "Voulez-vous exporté le fichier généré ? "
        click(w, QStringLiteral("cmdvalide"));
        settle();
        const QStringList told = messages.texts();
        const qsizetype journal = told.indexOf(QStringLiteral("Voulez-vous éditer le journal à transférer ? "));
        const qsizetype detailed = told.indexOf(QStringLiteral("edition détaillée ? (si NON édition d'un récap) "));
        const qsizetype exported = told.indexOf(QStringLiteral("Voulez-vous exporté le fichier généré ? "));
        EXPECT_GE(journal, 0) << told.join('|').toStdString();
        EXPECT_EQ(detailed, journal + 1) << told.join('|').toStdString();
        EXPECT_GT(exported, detailed) << told.join('|').toStdString();
        const QString written = folder_ + QStringLiteral("/utilisateurs/admin/sam.TXT");
        const QString copied = folder_ + QStringLiteral("/comptabilite/sam.TXT");
        EXPECT_TRUE(QFileInfo::exists(written)) << written.toStdString();
        ASSERT_TRUE(QFileInfo::exists(copied));
        EXPECT_GT(QFileInfo(copied).size(), 0);
        const db::Database vente = data(QStringLiteral("vente.mdb"));
        EXPECT_EQ(vente.scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT' and fac_cpt = 'N' and fac_ttc <> 0"))
                      .toInt(),
                  0);
        EXPECT_GT(data(QStringLiteral("compta.mdb")).scalar(QStringLiteral("select count(*) from strecrit")).toInt(), 0);
    }
}

}  // namespace
