// The open-order follow-up window of either side: criteria, pickers, selection, sort, listing
// and export.
#include "documents/QV_visclt.h"

#include "platform/print/printer.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/desktop.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::documents {
namespace {

using followup::GridColumn;

// Text of a date box with nothing entered. Clearing a date means writing this mask back, not an
// empty string; followup::date_key turns it into "________".
const QString kEmptyMask = QStringLiteral("__/__/____");

// Turns the column lists held in a FollowupSide into the grid's own column type, keeping their
// order. The order matters: picker_Activated reads the first two columns by position, and
// header_Click passes a position to header_sort_field.
std::vector<ui::DataGrid::Column> grid_columns(const std::vector<GridColumn>& cols) {
    std::vector<ui::DataGrid::Column> out;
    for (const GridColumn& c : cols) {
        ui::DataGrid::Column g;
        g.field = c.field;
        g.caption = c.caption;
        g.decimals = c.decimals;
        out.push_back(g);
    }
    return out;
}

// The pattern "000000" or "0000": a whole number is padded with zeros on the left; any other
// text stays as typed.
QString padded(const QString& text, int width) {
    // The trimmed copy serves only the number test. With width 6, " 42 " gives "000042"; "A42" and
    // "-5" come back exactly as typed, spaces included. The width is a minimum, so "12345" with
    // width 4 stays "12345" and is not cut.
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n < 0) return text;
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

}  // namespace

// The window is built first, then filled: load() hides frames, grids and buttons that build()
// creates, so the two calls cannot change places. From then on the user's actions drive it:
// options and pickers fill the boxes, cmdvalide_Click turns them into Rs4, and sorting, printing
// and export all work on that recordset.
FollowupWindow::FollowupWindow(const followup::FollowupSide& side, QWidget* parent)
    : QWidget(parent), side_(side) {
    setObjectName(side.window);
    // Closing destroys the window, with its criteria and selection, so it has to be created with
    // new and not used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    init_feuille(this, side.caption);
    trapped([this] { load(); });
}

FollowupWindow::~FollowupWindow() = default;

// Creates every widget and connects it. The four criteria groups are numbered 0 references, 1
// parties, 2 orders, 3 dates, and option_Click() and criteria() rely on the same numbers. The
// three pickers use 0 to 2 in the same sense.
void FollowupWindow::build() {
    auto* v = new QVBoxLayout(this);
    Frame99 = ui::make_frame(QStringLiteral("Frame99"), side_.criteriaCaption, this);
    auto* crit = new QGridLayout(Frame99);
    v->addWidget(Frame99);

    struct GroupText {
        const char* frame;
        QStringList options;
    };
    // One entry per criteria group, in group order. Each needs three option texts, for one value,
    // a range and everything, because the loop below reads indices 0 to 2; side_.partyOptions must
    // therefore hold three.
    const GroupText texts[4] = {
        {"Frame1", {QStringLiteral("Une référence"), QStringLiteral("Une tranche de références"),
                    QStringLiteral("Toutes les références")}},
        {"Frame4", side_.partyOptions},
        {"Frame7", {QStringLiteral("Une commande"), QStringLiteral("Une tranche de commande"),
                    QStringLiteral("Toutes les commandes")}},
        {"Frame10", {QStringLiteral("Une date de livraison"), QStringLiteral("Une tranche de date"),
                     QStringLiteral("Toutes dates")}},
    };
    QGroupBox* groupFrames[4] = {};
    for (int g = 0; g < 4; ++g) {
        groupFrames[g] = ui::make_frame(QString::fromLatin1(texts[g].frame), QString(), Frame99);
        auto* gl = new QGridLayout(groupFrames[g]);
        for (int i = 0; i < 3; ++i) {
            auto* o = ui::make_option(QStringLiteral("Option%1_%2").arg(g + 1).arg(i), texts[g].options[i],
                                      groupFrames[g]);
            groups_[size_t(g)][size_t(i)] = o;
            gl->addWidget(o, 0, i);
            // Connected to clicked, which a setChecked() from code does not emit. Checking the
            // default option below therefore does not run option_Click(), and the detail frames
            // are hidden by load() instead.
            connect(o, &QRadioButton::clicked, this, [this, g, i] { trapped([&] { option_Click(g, i); }); });
        }
        // Each group starts on its third option, everything, so validating an untouched window
        // applies no restriction.
        groups_[size_t(g)][2]->setChecked(true);
        // Two groups side by side on rows 0 and 2: group 1 lands at row 0, column 1, and group 2
        // at row 2, column 0. The sort frame goes below, on row 4.
        crit->addWidget(groupFrames[g], g / 2 * 2, g % 2);
    }
    // The client side offers "Toutes dates" alone.
    if (!side_.dateCriterion) {
        // The third option stays checked and visible, so the hidden ones cannot be chosen with the
        // mouse and the date frames never open on this side.
        groups_[3][0]->hide();
        groups_[3][1]->hide();
    }

    auto box = [](const char* name, int len, QWidget* parent) {
        return ui::make_edit(QString::fromLatin1(name), len, parent);
    };
    // grid says which picker opens (0 articles, 1 parties, 2 orders), mode which boxes receive the
    // choice (1 the single value, 2 the start of the range, 3 its end). picker_Click() and
    // picker_Activated() both depend on this numbering.
    auto button = [this](const QString& name, const QString& caption, QWidget* parent, int grid, int mode) {
        auto* b = ui::make_button(name, caption, parent);
        connect(b, &QPushButton::clicked, this, [this, grid, mode] { trapped([&] { picker_Click(grid, mode); }); });
        return b;
    };
    // The single-value frame and the range frame of a group share the same cell under the options.
    // This works because option_Click() shows at most one of the two.
    auto detail = [&](const char* name, const QString& caption, int group) {
        auto* f = ui::make_frame(QString::fromLatin1(name), caption, groupFrames[group]);
        static_cast<QGridLayout*>(groupFrames[group]->layout())->addWidget(f, 1, 0, 1, 3);
        return f;
    };
    // One row of a range frame: the code (or year), its label (or number) and its picker.
    auto row = [](QGridLayout* l, int r, QLineEdit* code, QLineEdit* second, QPushButton* picker) {
        l->addWidget(code, r, 0);
        l->addWidget(second, r, 1);
        l->addWidget(picker, r, 2);
    };
    // References.
    Frame2 = detail("Frame2", QString(), 0);
    {
        auto* l = new QHBoxLayout(Frame2);
        txtref = box("txtref", 13, Frame2);
        txtlib = box("txtlib", 40, Frame2);
        // Labels are read-only: they are filled by a picker or by the lookup made when the code
        // box loses focus.
        txtlib->setReadOnly(true);
        l->addWidget(txtref);
        l->addWidget(txtlib);
        l->addWidget(button(QStringLiteral("cmdref"), QStringLiteral("&Référence"), Frame2, 0, 1));
    }
    Frame3 = detail("Frame3", QString(), 0);
    {
        auto* l = new QGridLayout(Frame3);
        txtrefdeb = box("txtrefdeb", 13, Frame3);
        txtlibdeb = box("txtlibdeb", 40, Frame3);
        txtreffin = box("txtreffin", 13, Frame3);
        txtlibfin = box("txtlibfin", 40, Frame3);
        txtlibdeb->setReadOnly(true);
        txtlibfin->setReadOnly(true);
        row(l, 0, txtrefdeb, txtlibdeb, button(QStringLiteral("cmdrefdeb"), QStringLiteral("&Réf. début"), Frame3, 0, 2));
        row(l, 1, txtreffin, txtlibfin, button(QStringLiteral("cmdreffin"), QStringLiteral("&Réf. fin"), Frame3, 0, 3));
    }
    // Parties.
    Frame5 = detail("Frame5", QString(), 1);
    {
        auto* l = new QHBoxLayout(Frame5);
        // Six characters, the width to which party_LostFocus() pads the code.
        txtfou = box("txtfou", 6, Frame5);
        txtnom = box("txtnom", 30, Frame5);
        txtnom->setReadOnly(true);
        l->addWidget(txtfou);
        l->addWidget(txtnom);
        l->addWidget(button(QStringLiteral("cmdfou"), side_.partyButtons[0], Frame5, 1, 1));
    }
    Frame6 = detail("Frame6", QString(), 1);
    {
        auto* l = new QGridLayout(Frame6);
        txtfoudeb = box("txtfoudeb", 6, Frame6);
        txtnomdeb = box("txtnomdeb", 30, Frame6);
        txtfoufin = box("txtfoufin", 6, Frame6);
        txtnomfin = box("txtnomfin", 30, Frame6);
        txtnomdeb->setReadOnly(true);
        txtnomfin->setReadOnly(true);
        row(l, 0, txtfoudeb, txtnomdeb, button(QStringLiteral("cmdfoudeb"), side_.partyButtons[1], Frame6, 1, 2));
        row(l, 1, txtfoufin, txtnomfin, button(QStringLiteral("cmdfoufin"), side_.partyButtons[2], Frame6, 1, 3));
    }
    // Orders.
    Frame8 = detail("Frame8", QStringLiteral("Année / N° Commande"), 2);
    {
        auto* l = new QHBoxLayout(Frame8);
        txtaa = box("txtaa", 4, Frame8);
        txtcde = box("txtcde", 6, Frame8);
        l->addWidget(txtaa);
        l->addWidget(txtcde);
        l->addWidget(button(QStringLiteral("cmdcde"), QStringLiteral("&Commande"), Frame8, 2, 1));
    }
    Frame9 = detail("Frame9", QStringLiteral("Année /N° commande"), 2);
    {
        auto* l = new QGridLayout(Frame9);
        txtaadeb = box("txtaadeb", 4, Frame9);
        txtcdedeb = box("txtcdedeb", 6, Frame9);
        txtaafin = box("txtaafin", 4, Frame9);
        txtcdefin = box("txtcdefin", 6, Frame9);
        row(l, 0, txtaadeb, txtcdedeb, button(QStringLiteral("cmdcdedeb"), QStringLiteral("&Cde début"), Frame9, 2, 2));
        row(l, 1, txtaafin, txtcdefin, button(QStringLiteral("cmdcdefin"), QStringLiteral("&Cde fin"), Frame9, 2, 3));
    }
    // Planned delivery dates.
    Frame11 = detail("Frame11", QString(), 3);
    {
        auto* l = new QHBoxLayout(Frame11);
        l->addWidget(ui::make_label(QString(), QStringLiteral("date à sélectionner"), Frame11));
        mskdat = new ui::DateEdit(Frame11);
        mskdat->setObjectName(QStringLiteral("mskdat"));
        mskdat->setPeriodBound();
        l->addWidget(mskdat);
    }
    Frame12 = detail("Frame12", QString(), 3);
    {
        auto* l = new QHBoxLayout(Frame12);
        l->addWidget(ui::make_label(QString(), QStringLiteral("Du :"), Frame12));
        mskdatdeb = new ui::DateEdit(Frame12);
        mskdatdeb->setObjectName(QStringLiteral("mskdatdeb"));
        mskdatdeb->setPeriodBound();
        l->addWidget(mskdatdeb);
        l->addWidget(ui::make_label(QString(), QStringLiteral("Au :"), Frame12));
        mskdatfin = new ui::DateEdit(Frame12);
        mskdatfin->setObjectName(QStringLiteral("mskdatfin"));
        mskdatfin->setPeriodBound();
        l->addWidget(mskdatfin);
    }
    // Sort order.
    auto* Frame13 = ui::make_frame(QStringLiteral("Frame13"), QStringLiteral("Ordre de tri"), Frame99);
    {
        auto* l = new QHBoxLayout(Frame13);
        for (int i = 0; i < side_.sortCaptions.size(); ++i) {
            auto* o = ui::make_option(QStringLiteral("Option5_%1").arg(i), side_.sortCaptions[i], Frame13);
            Option5.push_back(o);
            l->addWidget(o);
        }
        // The sort by reference is the default, as in Criteria::sort. This needs at least two
        // entries in side_.sortCaptions, and cmdimp_Click() relies on index 1 being the reference
        // sort when it offers the recap.
        Option5[1]->setChecked(true);
    }
    crit->addWidget(Frame13, 4, 0, 1, 2);

    // Pickers: each closes only through a row activation.
    auto* pick = new QHBoxLayout;
    // Same order as the grid argument of picker_Click(): articles, parties, orders.
    const std::vector<GridColumn>* cols[3] = {&side_.articleColumns, &side_.partyColumns, &side_.orderColumns};
    for (int i = 0; i < 3; ++i) {
        pickers_[size_t(i)] = ui::make_grid(QStringLiteral("DBGrid%1").arg(i + 1), grid_columns(*cols[i]), this);
        pickers_[size_t(i)]->setMaximumHeight(180);
        pick->addWidget(pickers_[size_t(i)]);
        connect(pickers_[size_t(i)], &ui::DataGrid::rowActivated, this,
                [this, i](int row) { trapped([&] { picker_Activated(i, row); }); });
    }
    pickers_[0]->setToolTip(side_.articleCaption);
    pickers_[1]->setToolTip(side_.partyCaption);
    v->addLayout(pick);

    DBGrid4 = ui::make_grid(QStringLiteral("DBGrid4"), grid_columns(side_.columns), this);
    DBGrid4->setToolTip(side_.gridCaption);
    DBGrid4->setAccessibleName(side_.gridCaption);
    v->addWidget(DBGrid4, 1);
    // The column number refers to the order of side_.columns, which header_sort_field() uses to
    // find the field.
    connect(DBGrid4, &ui::DataGrid::headerClicked, this,
            [this](int column, const QString&) { trapped([&] { header_Click(column); }); });
    Label17 = ui::make_label(QStringLiteral("Label17"), QString(), this);
    v->addWidget(Label17);

    auto* buttons = new QHBoxLayout;
    cmdvalide = ui::make_button(QStringLiteral("cmdvalide"), QStringLiteral("&Valider"), this);
    cmdquit = ui::make_button(QStringLiteral("cmdquit"), QString(), this);
    ui::picture_button(cmdquit, ui::Picture::Cancel, QStringLiteral("Retour aux critères"));
    cmdimp = ui::make_button(QStringLiteral("cmdimp"), QString(), this);
    ui::picture_button(cmdimp, ui::Picture::Print, QStringLiteral("Imprimer"));
    cmdexcel = ui::make_button(QStringLiteral("cmdexcel"), QString(), this);
    ui::picture_button(cmdexcel, ui::Picture::Export, QStringLiteral("Fichier Excel"));
    cmdquitte = ui::make_button(QStringLiteral("cmdquitte"), QStringLiteral("&Quitter"), this);
    for (QPushButton* b : {cmdvalide, cmdquit, cmdimp, cmdexcel, cmdquitte}) buttons->addWidget(b);
    v->addLayout(buttons);
    // Only the side decides whether export is offered. Unlike the print button, this one is not
    // hidden by load() or cmdquit_Click().
    cmdexcel->setVisible(side_.exportOffered);

    connect(cmdvalide, &QPushButton::clicked, this, [this] { trapped([&] { cmdvalide_Click(); }); });
    connect(cmdquit, &QPushButton::clicked, this, [this] { trapped([&] { cmdquit_Click(); }); });
    // Print and export are connected without trapped() because both handlers catch and report
    // their own exceptions.
    connect(cmdimp, &QPushButton::clicked, this, [this] { cmdimp_Click(); });
    connect(cmdexcel, &QPushButton::clicked, this, [this] { cmdexcel_Click(); });
    connect(cmdquitte, &QPushButton::clicked, this, [this] { close(); });

    // Pairs each code box with the label its lookup fills. The captures are written b = b and l =
    // l because structured bindings cannot be captured directly before C++20.
    for (auto [b, l] : {std::pair{txtref, txtlib}, {txtrefdeb, txtlibdeb}, {txtreffin, txtlibfin}})
        ui::on_lost_focus(b, [this, b = b, l = l] { trapped([&] { ref_LostFocus(b, l); }); });
    for (auto [b, l] : {std::pair{txtfou, txtnom}, {txtfoudeb, txtnomdeb}, {txtfoufin, txtnomfin}})
        ui::on_lost_focus(b, [this, b = b, l = l] { trapped([&] { party_LostFocus(b, l); }); });
    // Years are padded to four digits without adding a century: "24" becomes "0024".
    ui::on_lost_focus(txtaa, [this] { if (!txtaa->text().isEmpty()) txtaa->setText(padded(txtaa->text(), 4)); });
    // Leaving the start year also overwrites the end year, so both boxes of the range show the
    // same year.
    ui::on_lost_focus(txtaadeb, [this] {
        if (txtaadeb->text().isEmpty()) return;
        txtaadeb->setText(padded(txtaadeb->text(), 4));
        txtaafin->setText(txtaadeb->text());
    });
    // The range lies within its start year: the end year always shows it.
    ui::on_lost_focus(txtaafin, [this] {
        if (!txtaafin->text().isEmpty()) txtaafin->setText(padded(txtaadeb->text(), 4));
    });
    // Order numbers are padded to six digits, so "152" becomes "000152".
    for (QLineEdit* b : {txtcde, txtcdedeb, txtcdefin})
        ui::on_lost_focus(b, [b] { if (!b->text().isEmpty()) b->setText(padded(b->text(), 6)); });
    // An unreadable date is wiped back to the mask without a message. mskdatfin has its own
    // handler because it is also compared with the start date.
    for (ui::DateEdit* d : {mskdat, mskdatdeb})
        ui::on_lost_focus(d, [d] { if (!d->isEmpty() && !d->isValidDate()) d->setText(kEmptyMask); });
    ui::on_lost_focus(mskdatfin, [this] { trapped([&] { mskdatfin_LostFocus(); }); });
}

// Opens the two databases and sets the opening view. Db1 holds the articles and parties used by
// the pickers and lookups, Db2 the order headers and lines of this side.
void FollowupWindow::load() {
    const QDir data(gv().chemin_data);
    Db1 = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
    Db2 = db::Database::open(data.filePath(side_.orderDatabase));
    // Before any selection the window holds every line, as written.
    Rs4 = Db2.openRecordset(QStringLiteral("select * from %1 order by rowid").arg(side_.lineTable));
    // Pickers, results and their buttons appear only on demand. The detail frames are hidden to
    // match the default option of every group.
    for (QWidget* w : std::initializer_list<QWidget*>{pickers_[0], pickers_[1], pickers_[2], DBGrid4, cmdquit, cmdimp,
                                                      Frame2, Frame3, Frame5, Frame6, Frame8, Frame9, Frame11, Frame12})
        w->hide();
}

// Shows the detail frame that fits the chosen option and empties its boxes before giving it the
// focus. The clearing also happens when the option already checked is clicked again, since clicked
// fires then too.
void FollowupWindow::option_Click(int group, int index) {
    struct Frames {
        QGroupBox *one, *range;
        std::vector<QLineEdit*> oneBoxes, rangeBoxes;
        std::vector<ui::DateEdit*> oneDates, rangeDates;
        QWidget *oneFocus, *rangeFocus;
    };
    // One row per criteria group, in the order used by build(). The dates have no line edits and
    // the other groups no date boxes, hence the empty lists.
    const Frames f[4] = {
        {Frame2, Frame3, {txtref, txtlib}, {txtrefdeb, txtlibdeb, txtreffin, txtlibfin}, {}, {}, txtref, txtrefdeb},
        {Frame5, Frame6, {txtfou, txtnom}, {txtfoudeb, txtnomdeb, txtfoufin, txtnomfin}, {}, {}, txtfou, txtfoudeb},
        {Frame8, Frame9, {txtaa, txtcde}, {txtaadeb, txtcdedeb, txtaafin, txtcdefin}, {}, {}, txtaa, txtaadeb},
        {Frame11, Frame12, {}, {}, {mskdat}, {mskdatdeb, mskdatfin}, mskdat, mskdatdeb},
    };
    const Frames& g = f[group];
    g.one->setVisible(index == 0);
    g.range->setVisible(index == 1);
    // Choosing everything hides both frames but leaves their texts in place; criteria() still
    // copies them, together with the scope that tells they do not apply.
    if (index == 2) return;
    for (QLineEdit* b : index == 0 ? g.oneBoxes : g.rangeBoxes) b->clear();
    for (ui::DateEdit* d : index == 0 ? g.oneDates : g.rangeDates) d->setText(kEmptyMask);
    (index == 0 ? g.oneFocus : g.rangeFocus)->setFocus();
}

// Fills and shows one picker. The mode is kept in xaig until a row is activated, because the row
// signal carries only the grid and the row.
void FollowupWindow::picker_Click(int grid, int mode) {
    xaig = QString::number(mode);
    ui::DataGrid* picker = pickers_[size_t(grid)];
    picker->hide();
    // A start picker lists what lies below the end already chosen, an end picker what lies above.
    QLineEdit* const bounds[3][2] = {{txtreffin, txtrefdeb}, {txtfoufin, txtfoudeb}, {txtcdefin, txtcdedeb}};
    // Key, table and database are chosen together: articles and parties are read from Db1, order
    // headers from Db2. The names are built into the SQL text, while what the user typed is always
    // bound as a parameter.
    const QString key = grid == 0 ? QStringLiteral("art_ref")
                      : grid == 1 ? side_.partyCode
                                  : QStringLiteral("fac_no");
    const QString table = grid == 0 ? QStringLiteral("strarticle") : grid == 1 ? side_.partyTable : side_.headerTable;
    const db::Database& db = grid == 2 ? Db2 : Db1;
    const QString order = grid == 2 ? QStringLiteral("fac_aa, fac_no") : key;
    QString sql = QStringLiteral("select * from %1").arg(table);
    QVariantList params;
    // The comparison is strict, so the opposite bound itself is not listed. With "B200" in the end
    // box, the start picker asks for art_ref < "B200". If the opposite box is empty, or in mode 1,
    // the whole table is listed.
    if (mode == 2 && !bounds[grid][0]->text().isEmpty()) {
        sql += QStringLiteral(" where %1 < ?").arg(key);
        params << bounds[grid][0]->text();
    } else if (mode == 3 && !bounds[grid][1]->text().isEmpty()) {
        sql += QStringLiteral(" where %1 > ?").arg(key);
        params << bounds[grid][1]->text();
    }
    picker->bind(db.openRecordset(sql + QStringLiteral(" order by ") + order, params));
    picker->show();
}

// Copies the chosen row into the boxes of the mode remembered in xaig. The first two columns of
// each picker must be what the boxes expect: code then label for articles and parties, year then
// number for orders. Reordering those columns in a FollowupSide would fill the wrong boxes.
void FollowupWindow::picker_Activated(int grid, int row) {
    ui::DataGrid* picker = pickers_[size_t(grid)];
    const auto& cols = picker->columns();
    const QString first = picker->valueAt(row, cols[0].field).toString();
    const QString second = picker->valueAt(row, cols[1].field).toString();
    picker->hide();
    QLineEdit* const boxes[3][3][2] = {
        {{txtref, txtlib}, {txtrefdeb, txtlibdeb}, {txtreffin, txtlibfin}},
        {{txtfou, txtnom}, {txtfoudeb, txtnomdeb}, {txtfoufin, txtnomfin}},
        {{txtaa, txtcde}, {txtaadeb, txtcdedeb}, {txtaafin, txtcdefin}},
    };
    // Maps modes 1 to 3 to indices 0 to 2: "2" gives 1, the start boxes. A text that is not a
    // number reads as 0 and is raised to 1, so the index always stays inside the table.
    const int mode = qBound(1, xaig.toInt(), 3) - 1;
    boxes[grid][mode][0]->setText(first);
    boxes[grid][mode][1]->setText(second);
}

// Looks up the article label for a typed reference. The reference is used exactly as typed,
// without padding, and an unknown one shows "INCONNU" but stays in its box.
void FollowupWindow::ref_LostFocus(QLineEdit* box, QLineEdit* label) {
    if (box->text().isEmpty()) return;
    const QVariant v = Db1.scalar(QStringLiteral("select art_li1 from strarticle where art_ref = ?"), {box->text()});
    label->setText(v.isValid() ? v.toString() : QStringLiteral("INCONNU"));
}

void FollowupWindow::party_LostFocus(QLineEdit* box, QLineEdit* label) {
    if (box->text().isEmpty()) return;
    // Padding must come before the lookup, which searches for the text now in the box: typing 42
    // searches for "000042".
    box->setText(padded(box->text(), 6));
    // Table and field names come from the side's data, so the same lookup serves clients and
    // suppliers; only the code is bound as a value.
    const QVariant v = Db1.scalar(
        QStringLiteral("select %1 from %2 where %3 = ?").arg(side_.partyName, side_.partyTable, side_.partyCode),
        {box->text()});
    label->setText(v.isValid() ? v.toString() : QStringLiteral("INCONNU"));
}

// Checks the end date when it loses the focus. An empty one is accepted, an invalid one is reset
// to the mask, and one earlier than the start only brings a message and moves the focus; neither
// date is changed.
void FollowupWindow::mskdatfin_LostFocus() {
    if (mskdatfin->isEmpty()) return;
    if (!mskdatfin->isValidDate()) {
        mskdatfin->setText(kEmptyMask);
        return;
    }
    // Keys in yyyymmdd form sort as text in date order: 31/01/2024 gives "20240131", below
    // "20240201" for 01/02/2024, although the typed texts compare the other way round. An empty
    // start gives "________", and the underscore sorts after the digits, so an end date entered
    // without a start date also triggers the message.
    if (followup::date_key(mskdatfin->text()) < followup::date_key(mskdatdeb->text())) {
        ui::inform(QStringLiteral("date invalide"));
        mskdatdeb->setFocus();
    }
}

// Takes a snapshot of the screen for followup::selection(). Every box is copied whatever the
// option chosen; the four scope values tell which ones count.
followup::Criteria FollowupWindow::criteria() const {
    followup::Criteria c;
    // The option index is returned as is and so must agree with the Scope enum: 0 One, 1 Range, 2
    // All. With no option checked, the group counts as All.
    auto scope = [this](int g) {
        for (int i = 0; i < 3; ++i)
            if (groups_[size_t(g)][size_t(i)]->isChecked()) return i;
        return 2;
    };
    c.references = scope(0);
    c.parties = scope(1);
    c.orders = scope(2);
    // A side without the date criterion always asks for all dates, whatever the state of the
    // hidden group.
    c.dates = side_.dateCriterion ? scope(3) : 2;
    c.ref = txtref->text();
    c.refFrom = txtrefdeb->text();
    c.refTo = txtreffin->text();
    c.party = txtfou->text();
    c.partyFrom = txtfoudeb->text();
    c.partyTo = txtfoufin->text();
    c.year = txtaa->text();
    c.order = txtcde->text();
    // Only the start year is passed on. Criteria has no end year, since a range of orders lies
    // within one year, and txtaafin is there for display.
    c.yearFrom = txtaadeb->text();
    c.orderFrom = txtcdedeb->text();
    c.orderTo = txtcdefin->text();
    c.date = mskdat->text();
    c.dateFrom = mskdatdeb->text();
    c.dateTo = mskdatfin->text();
    for (size_t i = 0; i < Option5.size(); ++i)
        if (Option5[i]->isChecked()) c.sort = int(i);
    return c;
}

// Runs the selection and shows the result. The text without its sort and the bound values are kept
// in req_loc and req_params, so that header_Click() can run the same selection in another order
// even if the boxes have been edited since.
void FollowupWindow::cmdvalide_Click() {
    const followup::Query q = followup::selection(side_, criteria());
    req_loc = q.where;
    req_params = q.params;
    Rs4 = Db2.openRecordset(q.sql(), q.params);
    DBGrid4->bind(Rs4);
    if (Rs4.eof()) {
        ui::inform(QStringLiteral("Sélection vide"));
        return;
    }
    cmdquit->show();
    cmdimp->show();
    DBGrid4->show();
    // The rows are counted from the last one, then the cursor returns to the first.
    Rs4.moveLast();
    const int count = Rs4.recordCount();
    Rs4.moveFirst();
    // The count is of selected rows, so the page figure fits the detailed listing; a recap prints
    // one line per run of equal references and may need fewer pages.
    nb_page = followup::page_count(count);
    Label17->setText(QStringLiteral("Nbre sélection : %1 / nbre de pages : %2").arg(count).arg(nb_page));
}

// Runs the last validated selection again, sorted by the clicked column. The result replaces Rs4,
// so a later print or export follows the new order.
void FollowupWindow::header_Click(int column) {
    const QString field = followup::header_sort_field(side_, column);
    if (field.isEmpty() || req_loc.isEmpty()) return;
    // The field goes into the SQL as text, which is acceptable only because header_sort_field()
    // returns names from its fixed list. The rowid breaks ties, so rows with equal values keep a
    // stable order.
    Rs4 = Db2.openRecordset(req_loc + QStringLiteral(" order by ") + field + QStringLiteral(", rowid"), req_params);
    DBGrid4->bind(Rs4);
}

// Returns to the criteria by hiding the results. The boxes, Rs4 and the stored selection are left
// as they are.
void FollowupWindow::cmdquit_Click() {
    Label17->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid4, cmdimp, cmdquit}) w->hide();
}

// Prints the rows of Rs4 in their current order. There are three ways out that keep the window
// open: no open recordset, no rows, and a completed print. A cancelled printer dialog or an
// exception falls through to close().
void FollowupWindow::cmdimp_Click() {
    bool cancelled = false;
    try {
        if (!Rs4.isOpen()) return;
        Rs4.moveFirst();
        if (Rs4.eof()) return;  // nothing selected: nothing printed, the window stays
        const GlobalContext& g = gv();
        // For these two company codes the printer dialog is skipped and the current printer is
        // used directly.
        if (g.cod_ste != QLatin1String("KQ") && g.cod_ste != QLatin1String("CH")) {
            choix_imprimante(this, 0);
            // Cancellation is not returned by the dialog call but read from the shared error
            // state, so nothing that could change that state may be put between the two lines.
            cancelled = current_error().number == print::err::Cancel;
        }
        if (!cancelled) {
            print::Printer& p = print::current_printer();
            p.setOrientation(1);
            // The conditions are tested from left to right, so the question appears only if the
            // side offers a recap and the reference sort is checked. The recap totals runs of
            // consecutive equal references, which is why it is tied to that sort.
            const bool recap = side_.recapOffered && Option5[1]->isChecked() &&
                               ui::ask_yes_no(QStringLiteral("Edition récapitulative ? (si non, elle sera détaillée)"));
            ui::busy_pointer();
            followup::print_listing(p, Rs4, side_, recap, g.nom_ste, QDate::currentDate());
            p.endDoc();
            p.setOrientation(1);
            ui::default_pointer();
            if (side_.hidePrintAfterRun) cmdimp->hide();
            return;
        }
    } catch (const std::exception& e) {
        // The exception may have come after busy_pointer(), so the normal pointer is restored
        // before the error is shown.
        ui::default_pointer();
        aff_erreur(e);
    }
    // A cancelled dialog or a failed run closes the window.
    close();
}

// Writes Rs4 to a dated CSV file in the user folder, then tries to open it in a spreadsheet.
// Before any validation Rs4 still holds every line from load(), so that is what gets exported.
// Errors are reported and, unlike in cmdimp_Click(), the window stays open.
void FollowupWindow::cmdexcel_Click() {
    try {
        ui::busy_pointer();
        const QString path = QDir(gv().chemin_user).filePath(followup::export_file_name(QDate::currentDate()));
        QString error;
        const bool written = followup::write_export(Rs4, path, &error);
        ui::default_pointer();
        // A failed write is turned into an exception so that it is reported by the catch below,
        // like any other error.
        if (!written) throw db::DbError(db::err::FileNotFound, error);
        // Going back to the first row makes the eof() test mean "no rows at all", not "end reached
        // after writing".
        Rs4.moveFirst();
        if (Rs4.eof()) return;  // the header alone, and no spreadsheet
        ui::inform(kv::file_done_message(path));
        QString why;
        // The file is already complete here, so a spreadsheet that cannot be opened brings only a
        // message with the reason and the CSV remains.
        if (!spreadsheet::open_in_spreadsheet(path, &why))
            ui::inform(QStringLiteral("Acces Excel impossible \r\n") + why);
    } catch (const std::exception& e) {
        ui::default_pointer();
        aff_erreur(e);
    }
}

}  // namespace kv::documents
