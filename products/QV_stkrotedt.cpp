// The stock rotation window: the range of references, then the printed report.
#include "products/QV_stkrotedt.h"

#include "data/zone_files.h"
#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "products/stock_reports.h"
#include "products/report_steps.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kv::products {

// Lets the user bound a range of article references with the help of a grid, then prints the stock
// rotation of the units in that range. Typing in a box runs prefixSearch, which narrows the grid;
// picking a row, or leaving a label box, runs DBGrid1_DblClick, which copies the article into the
// start or end pair chosen by the options. Both refresh the grid through showArticles, and aig_rec
// keeps the copying from setting off new searches. cmdval_sel_Click then reads the units of the
// main and zone databases, sorts them by reference and prints. build() must run before load(),
// which fills the grid and clears the boxes.
QV_stkrotedt::QV_stkrotedt(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_stkrotedt"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    kv::init_feuille(this, QStringLiteral("Rotation des stocks"));
    load();
}

QV_stkrotedt::~QV_stkrotedt() {
    // Released from the user down to the source: the grid shows Rs1, and Rs1 reads from Db1.
    if (DBGrid1) DBGrid1->clear();
    if (Rs1.isOpen()) Rs1.close();
    if (Db1.isOpen()) Db1.close();
}

void QV_stkrotedt::build() {
    auto* main = new QVBoxLayout(this);
    // Captions hold accented letters and are decoded as UTF-8; field names are plain ASCII, so
    // Latin-1 is enough.
    const auto col = [](const char* f, const char* c) { return ui::DataGrid::Column{QString::fromLatin1(f), QString::fromUtf8(c)}; };
    DBGrid1 = ui::make_grid(QStringLiteral("DBGrid1"),
                            {col("art_ref", "Référence"), col("art_li1", "libellé"), col("art_aig", "Type"),
                             col("art_pv1", "P.Vente"), col("art_fam", "Famille"), col("art_tip", "TIPS"),
                             col("art_lpp", "LPP")},
                            this);
    DBGrid1->setAccessibleName(QStringLiteral("LES ARTICLES"));
    // Wide enough for its seven columns: reference, label, type, price, family, TIPS and LPP
    // codes read without scrolling sideways.
    DBGrid1->setMinimumWidth(DBGrid1->fontMetrics().averageCharWidth() * 110);
    main->addWidget(DBGrid1, 1);
    Frame1 = ui::make_frame(QStringLiteral("Frame1"), QStringLiteral("Sélection de la tranche de références à calculer :"), this);
    Frame1->setStyleSheet(QStringLiteral("QGroupBox#Frame1 { background-color: rgb(255, 255, 192); }"));
    auto* l = new QGridLayout(Frame1);
    Option1_0 = ui::make_option(QStringLiteral("Option1_0"), QStringLiteral("Référence début"), Frame1);
    Option1_1 = ui::make_option(QStringLiteral("Option1_1"), QStringLiteral("Référence fin"), Frame1);
    Option1_0->setChecked(true);
    txtref_deb = ui::make_edit(QStringLiteral("txtref_deb"), 13, Frame1);
    txtref_fin = ui::make_edit(QStringLiteral("txtref_fin"), 13, Frame1);
    txtlib_deb = ui::make_edit(QStringLiteral("txtlib_deb"), 30, Frame1);
    txtlib_fin = ui::make_edit(QStringLiteral("txtlib_fin"), 30, Frame1);
    cmdval_sel = ui::make_button(QStringLiteral("cmdval_sel"), QString(), Frame1);
    ui::picture_button(cmdval_sel, ui::Picture::Print, QStringLiteral("Imprimer la rotation du stock"));
    l->addWidget(Option1_0, 0, 0);
    l->addWidget(txtref_deb, 0, 1);
    l->addWidget(txtlib_deb, 0, 2);
    l->addWidget(Option1_1, 1, 0);
    l->addWidget(txtref_fin, 1, 1);
    l->addWidget(txtlib_fin, 1, 2);
    l->addWidget(cmdval_sel, 1, 3);
    l->setColumnStretch(2, 1);
    main->addWidget(Frame1);

    for (QLineEdit* b : {txtref_deb, txtref_fin, txtlib_deb, txtlib_fin}) {
        // textChanged also fires when code calls setText, which is why prefixSearch tests aig_rec
        // and load() blocks signals.
        connect(b, &QLineEdit::textChanged, this, [this, b] { kv::trapped([&] { prefixSearch(b); }); });
    }
    // The option follows the box that takes the focus.
    for (QLineEdit* b : {txtref_deb, txtlib_deb})
        connect(qApp, &QApplication::focusChanged, this, [this, b](QWidget*, QWidget* now) {
            // DBGrid1_DblClick looks only at Option1_0 to decide which pair of boxes to fill, so
            // the option has to match the box being worked in.
            if (now == b) Option1_0->setChecked(true);
        });
    for (QLineEdit* b : {txtref_fin, txtlib_fin})
        connect(qApp, &QApplication::focusChanged, this, [this, b](QWidget*, QWidget* now) {
            if (now == b) Option1_1->setChecked(true);
        });
    ui::on_lost_focus(txtlib_deb, [this] {
        // The option is set again because the focus may already have reached the other pair: going
        // from txtlib_deb to txtlib_fin selects Option1_1, and the start article would then land
        // in the end boxes.
        Option1_0->setChecked(true);
        DBGrid1_DblClick();
    });
    ui::on_lost_focus(txtlib_fin, [this] {
        Option1_1->setChecked(true);
        DBGrid1_DblClick();
    });
    connect(DBGrid1, &ui::DataGrid::rowActivated, this, [this](int row) {
        // DBGrid1_DblClick takes its row from currentRecord(), so the activated row must become
        // current first.
        DBGrid1->setCurrentRecord(row);
        kv::trapped([&] { DBGrid1_DblClick(); });
    });
    connect(cmdval_sel, &QPushButton::clicked, this, [this] { kv::trapped([&] { cmdval_sel_Click(); }); });
}

void QV_stkrotedt::load() {
    try {
        Db1 = kv::db::Database::open(QDir(kv::gv().chemin_data).filePath(QStringLiteral("mondrel.mdb")));
        showArticles(QStringLiteral("select * from strarticle order by rowid"), {});
        aig_rec = QStringLiteral("0");
        for (QLineEdit* b : {txtref_deb, txtref_fin, txtlib_deb, txtlib_fin}) {
            // Keeps clear() from emitting textChanged, which would replace the full list just
            // loaded with a search.
            const QSignalBlocker block(b);
            b->clear();
        }
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

// params must follow the order of the placeholders in sql. The recordset is held in Rs1 so that it
// outlives this call while the grid is bound to it. An empty result is bound too, but does not
// change whether the grid is visible.
void QV_stkrotedt::showArticles(const QString& sql, const QVariantList& params) {
    Rs1 = Db1.openRecordset(sql, params);
    DBGrid1->bind(Rs1);
    if (!Rs1.eof()) DBGrid1->show();
}

void QV_stkrotedt::prefixSearch(QLineEdit* box) {
    // Set while DBGrid1_DblClick fills the boxes; a search at that point would rebind the grid
    // between the two setText calls.
    if (aig_rec == QStringLiteral("1")) return;
    const bool start = box == txtref_deb || box == txtlib_deb;
    (start ? Option1_0 : Option1_1)->setChecked(true);
    const QString t = box->text().trimmed();
    QStringList cond;
    QVariantList params;
    const bool byRef = box == txtref_deb || box == txtref_fin;
    const QString field = byRef ? QStringLiteral("art_ref") : QStringLiteral("art_li1");
    if (!t.isEmpty()) {
        // Comparing a prefix instead of using LIKE makes a typed % or _ count as itself. Typing
        // "ab" binds 2 and "ab" and finds "AB12"; nocase ignores case for ASCII letters only.
        cond << QStringLiteral("substr(%1, 1, ?) = ? collate nocase").arg(field);
        params << t.size() << t;
    }
    // A reference search also respects the opposite bound: with "M50" as the end, typing in
    // txtref_deb lists nothing above "M50". Label searches ignore the bounds.
    if (box == txtref_deb && !txtref_fin->text().isEmpty()) {
        cond << QStringLiteral("art_ref <= ?");
        params << txtref_fin->text();
    }
    if (box == txtref_fin && !txtref_deb->text().isEmpty()) {
        cond << QStringLiteral("art_ref >= ?");
        params << txtref_deb->text();
    }
    QString sql = QStringLiteral("select * from strarticle");
    if (!cond.isEmpty()) sql += QStringLiteral(" where ") + cond.join(QStringLiteral(" and "));
    // The column name is one of two constants chosen above; typed text reaches the query only as a
    // parameter. rowid settles the order of equal values.
    sql += QStringLiteral(" order by ") + field + QStringLiteral(", rowid");
    showArticles(sql, params);
}

void QV_stkrotedt::DBGrid1_DblClick() {
    const int row = DBGrid1->currentRecord();
    if (row >= 0) {
        // Nothing to copy from an empty list.
        aig_rec = QStringLiteral("1");
        const QString ref = DBGrid1->valueAt(row, QStringLiteral("art_ref")).toString();
        const QString lib = DBGrid1->valueAt(row, QStringLiteral("art_li1")).toString();
        if (Option1_0->isChecked()) {
            txtref_deb->setText(ref);
            txtlib_deb->setText(lib);
        } else {
            txtref_fin->setText(ref);
            txtlib_fin->setText(lib);
        }
        aig_rec = QStringLiteral("0");
    }
    // After a copy the grid shows the range itself. An empty start box still works as a lower
    // bound, since every non-null reference is >= ''.
    QString sql = QStringLiteral("select * from strarticle where art_ref >= ?");
    QVariantList params{txtref_deb->text().trimmed()};
    if (!txtref_fin->text().isEmpty()) {
        sql += QStringLiteral(" and art_ref <= ?");
        params << txtref_fin->text().trimmed();
    }
    showArticles(sql + QStringLiteral(" order by art_ref, rowid"), params);
}

void QV_stkrotedt::cmdval_sel_Click() {
    // The columns are read by position below, from 0 for ref_art to 6 for imm_art, so a change in
    // this list must be carried into the loop.
    QString sql = QStringLiteral("select ref_art, pro_li1, tes_vte, num_dep, dat_liv, dat_vte, imm_art from strproduit "
                                 "where ref_art >= ?");
    QVariantList params{txtref_deb->text().trimmed()};
    if (!txtref_fin->text().isEmpty()) {
        sql += QStringLiteral(" and ref_art <= ?");
        params << txtref_fin->text().trimmed();
    }
    sql += QStringLiteral(" order by ref_art, rowid");
    // A distributor working by zones holds its consigned units in the zone databases: the units
    // of the main database and of every zone file of list "Z" are counted; the archive is not stock.
    struct Read {
        RotationUnit unit;
        // Travels with its unit through the sort, so that the two stay paired when they are split
        // into separate vectors.
        QString number;
    };
    std::vector<Read> read;
    const QString folder = kv::gv().chemin_data;
    for (const kv::data::ProductFile& f : kv::data::product_files(Db1, folder)) {
        if (f.place == QLatin1String("HIS")) continue;
        // The main database is already open as Db1 and is reused; zone files are opened read-only,
        // and one without a strproduit table is passed over.
        const bool own = f.place == kv::data::kNoZone;
        const kv::db::Database d = own ? Db1 : kv::db::Database::open(f.path, kv::db::OpenMode::ReadOnly);
        if (!own && !d.hasTable(QStringLiteral("strproduit"))) continue;
        for (kv::db::Recordset Rs2 = d.openRecordset(sql, params); !Rs2.eof(); Rs2.moveNext()) {
            Read r;
            RotationUnit& u = r.unit;
            u.reference = Rs2.value(0).toString();
            u.label = Rs2.value(1).toString();
            u.state = Rs2.value(2).toString();
            u.depot = Rs2.value(3).toString();
            // toString() turns a null into an empty string, so the flag keeps the two apart for
            // the report; lastOutNull does the same for dat_vte.
            u.depotNull = Rs2.value(3).isNull();
            u.received = Rs2.value(4).toString();
            u.lastOut = Rs2.value(5).toString();
            u.lastOutNull = Rs2.value(5).isNull();
            r.number = Rs2.value(6).toString();
            read.push_back(r);
        }
    }
    // Tested before the printer choice; the window stays open so that another range can be tried.
    if (read.empty()) {
        kv::ui::inform(QStringLiteral("Edition vide"));
        return;
    }
    // One group per reference across the files: the main database's units first, then the
    // zones' in the list's order.
    std::stable_sort(read.begin(), read.end(),
                     [](const Read& a, const Read& b) { return a.unit.reference < b.unit.reference; });
    // Two parallel vectors: numbers[i] belongs to units[i]. If the main file gives A1, B1 and a
    // zone gives A2, the stable sort yields A1, A2, B1, and both vectors follow that order.
    std::vector<RotationUnit> units;
    std::vector<QString> numbers;
    for (const Read& r : read) {
        units.push_back(r.unit);
        numbers.push_back(r.number);
    }
    const QString missing = kv::data::zone_walk(Db1, folder).missingNote();
    print::Printer* started = nullptr;
    // Covers only the printing. An error while opening or reading a database above leaves this
    // method and reaches the kv::trapped around the click.
    try {
        if (!choose_report_printer(this)) return;
        print::Printer& p = print::current_printer();
        started = &p;
        // Set before anything is printed and put back to 1 after endDoc(), since the printer comes
        // from current_printer() and is not this window's own.
        p.setOrientation(2);
        const RotationReport r = build_rotation(units, QDate::currentDate(), numbers);
        print_rotation(p, r, kv::gv().nom_ste, QDateTime::currentDateTime());
        p.endDoc();
        p.setOrientation(1);
        if (!r.skipped.isEmpty())
            kv::ui::inform(QString::number(r.skipped.size()) +
                           QStringLiteral(" produit(s) sans date de réception : non comptés, listés après le rapport"));
        if (!missing.isEmpty()) kv::ui::inform(missing);
        close();
    } catch (const std::exception& e) {
        // started is null when the failure came before a printer was obtained.
        print::abandon_print_run(started);
        kv::aff_erreur(e);
        close();
    }
}

}  // namespace kv::products
