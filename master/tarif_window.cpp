// The price-grid window: the client list and its name search, the client's grid, the entry of
// a rate or a specific price and its checks, the delete.
#include "master/QV_tarif.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::master {

namespace {

// The fields the headings of the two grids sort by.
const QStringList kClientSort{"clt_cod", "clt_nom", "clt_l4", "clt_l5"};
// Indexed by the clicked column number, so the order must stay that of the columns given to
// DBGrid3 in build_ui. These names go into the SQL text as they are, which is why a heading can
// only pick from this fixed list.
const QStringList kGridSort{"grille_fam_cod", "grille_fam_nom", "grille_ref_cod", "grille_ref_fin",
                            "grille_ref_nom", "grille_taux", "grille_montant"};
const QString kDefaultOrder = QStringLiteral("grille_fam_cod, grille_ref_cod");

// Gives a new widget its object name and hands it back with its own type, so that creation, naming
// and assignment fit in one expression.
template <typename T>
T* tarif_named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A value of none would come out as zero here, so show_matching tests for NULL before calling it.
QString tarif_value(const QVariant& v) { return ui::format_number(v.toDouble(), 2); }

}  // namespace

// Builds the widgets first, since the queries below fill them, then opens both databases and shows
// the client page with the grid frame hidden. A failure while opening or listing is reported here
// and does not leave the constructor, so the window then exists without its data.
QV_tarif::QV_tarif(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_tarif"));
    // Closing the window deletes it, and the destructor then closes the two databases.
    setAttribute(Qt::WA_DeleteOnClose);
    build_ui();
    init_feuille(this, QStringLiteral("Gestion des grilles de tarification"));
    try {
        const auto& g = gv();
        Db1 = db::Database::open(g.chemin_data + QStringLiteral("mondrel.mdb"));
        Db2 = db::Database::open(g.chemin_data + QStringLiteral("grille.mdb"));
        selnom->clear();
        // Must be set before list_clients, which only appends the order to this text.
        client_sql_ = QStringLiteral("select clt_cod, clt_nom, clt_l4, clt_l5 from strclient");
        list_clients();
        Frame2->hide();
        clientPage_->show();
        ui::default_pointer();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

QV_tarif::~QV_tarif() {
    Db1.close();
    Db2.close();
}

void QV_tarif::build_ui() {
    auto* top = new QVBoxLayout(this);
    clientPage_ = tarif_named(new QWidget, "clientPage");
    auto* cp = new QVBoxLayout(clientPage_);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Nom du client")));
    selnom = tarif_named(new QLineEdit, "selnom");
    search->addWidget(selnom);
    cp->addLayout(search);
    DBGrid1 = tarif_named(new ui::DataGrid, "DBGrid1");
    DBGrid1->setWindowTitle(QStringLiteral("LES CLIENTS"));
    DBGrid1->setColumns({{"clt_cod", "Code"}, {"clt_nom", "Nom"}, {"clt_l4", ""}, {"clt_l5", ""}});
    cp->addWidget(new QLabel(QStringLiteral("LES CLIENTS")));
    cp->addWidget(DBGrid1);
    top->addWidget(clientPage_);

    Frame2 = tarif_named(new QGroupBox, "Frame2");
    auto* f2 = new QVBoxLayout(Frame2);
    txtclt = tarif_named(new QLineEdit, "txtclt");
    // Never typed in nor seen: this box holds the code of the open client, and the grid queries,
    // the saves and the deletes all read their client from it.
    txtclt->setReadOnly(true);
    txtclt->hide();
    f2->addWidget(txtclt);
    f2->addWidget(new QLabel(QStringLiteral("Les tarifs de facturation")));
    DBGrid3 = tarif_named(new ui::DataGrid, "DBGrid3");
    // Seven columns in the order of kGridSort; moving one here without moving it there would make
    // a heading sort by another field.
    DBGrid3->setColumns({{"grille_fam_cod", "Famille"}, {"grille_fam_nom", "Libellé gamme"},
                         {"grille_ref_cod", "Référence"}, {"grille_ref_fin", ""}, {"grille_ref_nom", "Désignation"},
                         {"grille_taux", "Taux"}, {"grille_montant", "Montant "}});
    f2->addWidget(DBGrid3, 1);

    auto* bottom = new QHBoxLayout;
    Frame3 = tarif_named(new QGroupBox(QStringLiteral(" tarification")), "Frame3");
    auto* f3 = new QHBoxLayout(Frame3);
    cmdajout_l = tarif_named(new QPushButton(QStringLiteral("Ajouter")), "cmdajout_l");
    Cmdsupprime_l = tarif_named(new QPushButton(QStringLiteral("Supprimer")), "Cmdsupprime_l");
    f3->addWidget(cmdajout_l);
    f3->addWidget(Cmdsupprime_l);
    bottom->addWidget(Frame3);

    Frame5 = tarif_named(new QGroupBox(QStringLiteral("Création d'un montant de remise")), "Frame5");
    auto* f5 = new QGridLayout(Frame5);
    Combo1 = tarif_named(new QComboBox, "Combo1");
    Combo2 = tarif_named(new QComboBox, "Combo2");
    // Both lists accept typed text without adding it to their entries. The current text may
    // therefore be no entry at all, which is why the handlers test has_code before taking a code
    // from it.
    for (QComboBox* c : {Combo1, Combo2}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    txtfam = tarif_named(new QLineEdit, "txtfam");
    txtref = tarif_named(new QLineEdit, "txtref");
    txtmont = tarif_named(new QLineEdit, "txtmont");
    txttaux = tarif_named(new QLineEdit, "txttaux");
    selref = tarif_named(new QLineEdit, "selref");
    selreffin = tarif_named(new QLineEdit, "selreffin");
    for (QLineEdit* e : {txtfam, txtref}) e->setReadOnly(true);
    // A range's beginning and end are grid keys: no longer than their fields.
    bind_box(selref, QStringLiteral("strgrille"), QStringLiteral("grille_ref_cod"));
    bind_box(selreffin, QStringLiteral("strgrille"), QStringLiteral("grille_ref_fin"));
    f5->addWidget(new QLabel(QStringLiteral("Famille")), 0, 0);
    f5->addWidget(Combo1, 0, 1);
    f5->addWidget(txtfam, 0, 2);
    f5->addWidget(new QLabel(QStringLiteral("Référence")), 1, 0);
    f5->addWidget(Combo2, 1, 1);
    f5->addWidget(txtref, 1, 2);
    f5->addWidget(new QLabel(QStringLiteral("Toutes les références commencant par")), 2, 0);
    f5->addWidget(selref, 2, 1);
    f5->addWidget(new QLabel(QStringLiteral("et se terminant par")), 2, 2);
    f5->addWidget(selreffin, 2, 3);
    f5->addWidget(new QLabel(QStringLiteral("Montant spécifique")), 3, 0);
    f5->addWidget(txtmont, 3, 1);
    f5->addWidget(new QLabel(QStringLiteral("Taux de remise")), 3, 2);
    f5->addWidget(txttaux, 3, 3);
    Frame4 = tarif_named(new QGroupBox, "Frame4");
    auto* f4 = new QHBoxLayout(Frame4);
    cmdvalide_l = tarif_named(new QPushButton(QStringLiteral("Valider")), "cmdvalide_l");
    cmdannul_l = tarif_named(new QPushButton(QStringLiteral("Annuler")), "cmdannul_l");
    f4->addWidget(cmdvalide_l);
    f4->addWidget(cmdannul_l);
    f5->addWidget(Frame4, 4, 0, 1, 4);
    bottom->addWidget(Frame5, 1);
    cmdimp = tarif_named(new QPushButton(QStringLiteral("&Imprimer")), "cmdimp");
    cmdsortir = tarif_named(new QPushButton(QStringLiteral("&Sortir")), "cmdsortir");
    bottom->addWidget(cmdimp);
    bottom->addWidget(cmdsortir);
    f2->addLayout(bottom);
    top->addWidget(Frame2);

    // Wraps a handler so that its exceptions end in aff_erreur. Qt does not support exceptions
    // passing from a slot through its event loop, so a handler that can throw is connected through
    // this wrapper or has a try block of its own.
    auto guarded = [this](void (QV_tarif::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception& e) {
                aff_erreur(e);
            }
        };
    };
    // Runs on each change of the text and rebuilds the query from its bare form, so conditions do
    // not pile up. The query and its values are kept in members, so a later click on a heading
    // sorts the filtered list and not the whole one.
    connect(selnom, &QLineEdit::textChanged, this, [this](const QString& typed) {
        const QString t = typed.trimmed();
        client_sql_ = QStringLiteral("select clt_cod, clt_nom, clt_l4, clt_l5 from strclient");
        client_params_.clear();
        if (!t.isEmpty()) {
            client_sql_ += QStringLiteral(" where ") + db::folded_prefix(QStringLiteral("clt_nom"));
            // The length goes with the text for the prefix comparison: typing "dup" binds 3 and
            // "dup". An empty or blank search binds nothing and lists all clients.
            client_params_ = {t.size(), t};
        }
        try {
            list_clients();
        } catch (const std::exception& e) {
            aff_erreur(e);
        }
    });
    connect(DBGrid1, &ui::DataGrid::headerClicked, this, [this](int column, const QString&) {
        // The column number comes from the grid, so it is checked against the list before it is
        // used as an index.
        if (column >= 0 && column < kClientSort.size()) {
            try {
                list_clients(kClientSort[column]);
            } catch (const std::exception& e) {
                aff_erreur(e);
            }
        }
    });
    connect(DBGrid1, &ui::DataGrid::rowActivated, this, guarded(&QV_tarif::open_client));
    connect(DBGrid3, &ui::DataGrid::headerClicked, this, [this](int column, const QString&) {
        if (column >= 0 && column < kGridSort.size()) {
            try {
                show_client_rows(kGridSort[column]);
            } catch (const std::exception& e) {
                aff_erreur(e);
            }
        }
    });
    connect(cmdajout_l, &QAbstractButton::clicked, this, guarded(&QV_tarif::cmdajout_l_Click));
    // The lists and the range beginning act when focus leaves them, not on each keystroke, so the
    // lookup sees the finished entry.
    ui::on_lost_focus(Combo1, guarded(&QV_tarif::Combo1_LostFocus));
    ui::on_lost_focus(Combo2, guarded(&QV_tarif::Combo2_LostFocus));
    ui::on_lost_focus(selref, guarded(&QV_tarif::selref_LostFocus));
    connect(cmdvalide_l, &QAbstractButton::clicked, this, guarded(&QV_tarif::cmdvalide_l_Click));
    connect(cmdannul_l, &QAbstractButton::clicked, this, guarded(&QV_tarif::back_to_grid));
    connect(Cmdsupprime_l, &QAbstractButton::clicked, this, guarded(&QV_tarif::Cmdsupprime_l_Click));
    // Only swaps the two pages: the client list keeps its search and its order, and the window
    // stays open.
    connect(cmdsortir, &QAbstractButton::clicked, this, [this] {
        Frame2->hide();
        clientPage_->show();
    });
    // Connected without the guard because cmdimp_Click catches standard exceptions itself.
    connect(cmdimp, &QAbstractButton::clicked, this, [this] { cmdimp_Click(); });
}

// A column name cannot be a bound value, so the field is joined to the SQL text; callers pass a
// name from kClientSort or leave the default.
void QV_tarif::list_clients(const QString& sortField) {
    DBGrid1->bind(Db1.openRecordset(client_sql_ + QStringLiteral(" order by ") + sortField, client_params_));
}

// Moves from the client list to the grid of the current client. The code and name are read from
// the list first, because show_client_rows filters on txtclt, and x_nom goes into the frame title,
// the saved rows and the printed head.
void QV_tarif::open_client() {
    const int row = DBGrid1->currentRecord();
    if (row < 0) return;
    txtclt->setText(DBGrid1->valueAt(row, QStringLiteral("clt_cod")).toString());
    x_nom = DBGrid1->valueAt(row, QStringLiteral("clt_nom")).toString();
    clientPage_->hide();
    Frame2->show();
    Frame3->show();
    Frame5->hide();
    Combo1->clear();
    // Each family becomes a "code# label" entry, the form that entry_code and entry_label take
    // apart again on leaving the list and on saving.
    for (db::Recordset rs = Db1.openRecordset(
             QStringLiteral("select num_par, lib_par from strparam where cod_par = 'A' order by num_par"));
         !rs.eof(); rs.moveNext())
        Combo1->addItem(rs.text("num_par") + QStringLiteral("# ") + rs.text("lib_par"));
    Combo1->setCurrentIndex(Combo1->count() > 0 ? 0 : -1);
    // A null family means no filter, so the articles of all families are offered until one is
    // chosen.
    fill_references(QString());
    show_client_rows();
    Frame2->setTitle(QStringLiteral("Les montants de remise accordés à ce client : ") + txtclt->text() +
                     QStringLiteral(" - ") + x_nom);
}

// Refills the reference list, with the whole-range entry always first. The test is on null and not
// on empty: an empty family that is not null still filters, on articles whose family is empty.
void QV_tarif::fill_references(const QString& family) {
    Combo2->clear();
    Combo2->addItem(tarif::kWholeRange + QStringLiteral("# ") + tarif::kWholeRangeLabel);
    // Without the coalesce, an article with no art_aig would drop out, since comparing NULL with
    // 'T' is not true in SQL.
    QString sql = QStringLiteral("select art_ref, art_li1 from strarticle where coalesce(art_aig, '') <> 'T'");
    QVariantList params;
    if (!family.isNull()) {
        sql += QStringLiteral(" and art_fam = ?");
        params << family;
    }
    for (db::Recordset rs = Db1.openRecordset(sql + QStringLiteral(" order by art_ref"), params); !rs.eof(); rs.moveNext())
        Combo2->addItem(rs.text("art_ref") + QStringLiteral("# ") + rs.text("art_li1"));
    Combo2->setCurrentIndex(0);
}

// Shows all rows of the open client, in the default order when no field is given. The rowid at the
// end keeps rows with equal sort values in the order they were written.
void QV_tarif::show_client_rows(const QString& sortField) {
    DBGrid3->bind(Db2.openRecordset(QStringLiteral("select * from strgrille where grille_client_cod = ? order by %1, rowid")
                                        .arg(sortField.isEmpty() ? kDefaultOrder : sortField),
                                    {txtclt->text()}));
}

// Narrows the grid to the rows of one key and loads the values of the first into the entry boxes.
// That is the row save_row would replace for the same key, so the user sees what is about to be
// overwritten.
void QV_tarif::show_matching(const tarif::GridKey& key) {
    db::Recordset rs = tarif::matching_rows(Db2, key);
    DBGrid3->bind(rs);
    // Reset before the row is read, so that the values of the previous key do not remain when
    // nothing matches or when one of the two is NULL.
    txtmont->setText(QStringLiteral("0"));
    txttaux->setText(QStringLiteral("0"));
    if (rs.eof()) return;
    rs.moveFirst();
    if (!rs.value("grille_montant").isNull()) txtmont->setText(tarif_value(rs.value("grille_montant")));
    if (!rs.value("grille_taux").isNull()) txttaux->setText(tarif_value(rs.value("grille_taux")));
}

// Opens the entry frame with clean boxes. Clearing the range boxes matters: a leftover beginning
// or end would become part of the next key, or make cmdvalide_l_Click refuse a single reference.
void QV_tarif::cmdajout_l_Click() {
    Frame5->show();
    Frame3->hide();
    txtmont->setText(QStringLiteral("0"));
    txttaux->setText(QStringLiteral("0"));
    for (QLineEdit* e : {txtfam, txtref, selref, selreffin}) e->clear();
    if (Combo1->count() > 0) Combo1->setCurrentIndex(0);
    if (Combo2->count() > 0) Combo2->setCurrentIndex(0);
}

// Choosing a family limits the references to it and looks up its whole-range row. fill_references
// has just selected that first entry, so txtref is set to the same code to keep the box and the
// list in step.
void QV_tarif::Combo1_LostFocus() {
    const QString family = Combo1->currentText();
    if (!tarif::has_code(family)) return;
    txtfam->setText(tarif::entry_code(family));
    fill_references(txtfam->text());
    txtref->setText(tarif::kWholeRange);
    show_matching({txtclt->text(), txtfam->text(), tarif::kWholeRange, {}});
}

void QV_tarif::Combo2_LostFocus() {
    // The family is read again from its list, so the lookup uses what the list shows now; without
    // a code in both lists nothing changes.
    if (!tarif::has_code(Combo1->currentText())) return;
    txtfam->setText(tarif::entry_code(Combo1->currentText()));
    const QString reference = Combo2->currentText();
    if (!tarif::has_code(reference)) return;
    txtref->setText(tarif::entry_code(reference));
    show_matching({txtclt->text(), txtfam->text(), txtref->text(), {}});
}

// Looks up a range by its beginning, under the family left in txtfam by the list handlers. The
// boxes go back to 0 even when no row is found; when one is, the user is told first and its values
// are then loaded.
void QV_tarif::selref_LostFocus() {
    if (selref->text().isEmpty()) return;
    const tarif::GridKey key{txtclt->text(), txtfam->text(), selref->text(), {}};
    DBGrid3->bind(tarif::matching_rows(Db2, key));
    txtmont->setText(QStringLiteral("0"));
    txttaux->setText(QStringLiteral("0"));
    if (DBGrid3->rowCountShown() == 0) return;
    ui::inform(QStringLiteral("Cette famille-référence a déjà un montant/taux dans la grille"));
    show_matching(key);
}

// Checks in turn the two entries, their combination, the numbers, and that just one value is
// given; the first failure shows its message and returns before anything is written. The saved row
// then appears in the full grid through back_to_grid.
void QV_tarif::cmdvalide_l_Click() {
    const QString family = Combo1->currentText(), reference = Combo2->currentText();
    if (!tarif::has_code(family) || !tarif::has_code(reference)) {
        ui::inform(QStringLiteral("cration impossible"));
        return;
    }
    txtfam->setText(tarif::entry_code(family));
    txtref->setText(tarif::entry_code(reference));
    // A beginning or an end goes only with the whole-range entry: a chosen article is already one
    // reference and cannot also be a range.
    if (txtref->text() != tarif::kWholeRange && (!selref->text().isEmpty() || !selreffin->text().isEmpty())) {
        ui::inform(QStringLiteral("cration impossible"));
        return;
    }
    // A rate or an amount that is no number, or that no document line could take, is said and
    // nothing is written; an empty box is 0.
    const auto value = [](QLineEdit* box, QString (*bound)(double)) -> std::optional<double> {
        // Returns a number only when it is both readable and within its bound. Otherwise the
        // message is shown and the cursor goes back to the box at fault, so the caller just has to
        // return. With "abc" the first message is used and the bound is not called, as there is no
        // number to pass to it.
        const QString typed = box->text().trimmed();
        const std::optional<double> v = typed.isEmpty() ? std::optional<double>(0.0) : ui::parse_number(typed);
        const QString refusal =
            !v ? QStringLiteral("« %1 » n'est pas un nombre : saisissez par exemple 1 234,50.").arg(typed) : bound(*v);
        if (refusal.isEmpty()) return v;
        ui::inform(refusal);
        box->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    };
    const std::optional<double> typedAmount = value(txtmont, &tarif::amount_refusal);
    if (!typedAmount) return;
    const std::optional<double> typedRate = value(txttaux, &tarif::rate_refusal);
    if (!typedRate) return;
    const double m = *typedAmount, t = *typedRate;
    // A value that rounds to nothing at two decimals would store a row with neither.
    const double mr = ui::round_money(m), tr = ui::round_money(t);
    // Tests the rounded values: an amount of 0.004 with a rate of 0 counts as nothing entered.
    if (mr == 0 && tr == 0) {
        ui::inform(QStringLiteral("Veuillez saisir un montant ou un taux"));
        return;
    }
    // Tests the values as typed, so an amount of 0.004 beside a rate of 5 still counts as two
    // values and is refused.
    if (m != 0 && t != 0) {
        ui::inform(QStringLiteral("Saisir un montant OU un taux, veuillez choisir"));
        return;
    }
    txtmont->setText(ui::format_number(mr, 2));
    txttaux->setText(ui::format_number(tr, 2));
    const bool range = !selref->text().isEmpty();
    // With a beginning, the key takes it in capitals in place of the entry's code: "ab1" to "ab9"
    // under the whole range is saved as AB1 and AB9, named kMultiple. With both range boxes empty,
    // the key is the entry's own code and the name is its label.
    const tarif::GridKey key{txtclt->text(), txtfam->text(), range ? selref->text().toUpper() : txtref->text(),
                             selreffin->text().toUpper()};
    // The checks above leave one of the two values at zero, and that one is stored as none. A row
    // thus carries either a rate or an amount, and the print leaves the other column blank.
    tarif::save_row(Db2, key,
                    {x_nom, tarif::entry_label(family), range ? tarif::kMultiple : tarif::entry_label(reference),
                     tr != 0 ? QVariant(tr) : QVariant(), mr != 0 ? QVariant(mr) : QVariant()});
    back_to_grid();
}

// Ends an entry, saved or cancelled: the lookups had narrowed the grid to one key, so all the
// client's rows are listed again before the buttons return.
void QV_tarif::back_to_grid() {
    show_client_rows();
    Frame5->hide();
    Frame3->show();
}

// Builds the key from the selected row, not from the entry boxes, and removes the earliest row
// that has it. Nothing happens without a current row, and no confirmation is asked.
void QV_tarif::Cmdsupprime_l_Click() {
    const int row = DBGrid3->currentRecord();
    if (row < 0) return;
    const QString family = DBGrid3->valueAt(row, QStringLiteral("grille_fam_cod")).toString();
    const QString reference = DBGrid3->valueAt(row, QStringLiteral("grille_ref_cod")).toString();
    const QString end = DBGrid3->valueAt(row, QStringLiteral("grille_ref_fin")).toString();
    tarif::delete_first(Db2, {txtclt->text(), family, reference, end});
    show_client_rows();
    // The key of the deleted row stays in these boxes until cmdajout_l_Click clears them. The
    // three texts were read before the grid was filled again, since the row number no longer
    // points to that row.
    txtfam->setText(family);
    txtref->setText(reference);
    selreffin->setText(end);
}

}  // namespace kv::master
