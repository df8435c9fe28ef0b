// The document list: charge_liste_doc (the one way back to the list), the search boxes, the
// name search, the sort by a header click, the kind switch, and the zone bands as the list
// applies them.
#include "documents/QV_facges.h"
#include "data/installation.h"
#include "documents/facges_rules.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace kv::documents {

// Db2 on the database of the kind. A kind that has no database in this installation (or
// that the window does not know) is told in plain words, and the list stays empty.
bool QV_facges::open_kind_database() {
    const DocKind* k = kind();
    if (!k) {
        Db2 = {};
        ui::inform(QStringLiteral("Le type de document \"%1\" n'est pas géré par cette fenêtre.").arg(xtypdoc));
        return false;
    }
    const QString path = gv().chemin_data + k->file;
    if (!QFileInfo::exists(path)) {
        // Every database of a kind is the company's own: absent, it was lost (while the program
        // ran, or since the opening) and only a backup brings its documents back.
        Db2 = {};
        ui::inform(data::absent_database_text(
            k->file, QStringLiteral("des données « %1 »").arg(data::named_path(gv().chemin_app, gv().chemin_data)),
            QStringLiteral("la liste %1 ne peut pas être affichée").arg(k->caption.startsWith(QLatin1String("Les "))
                                                                            ? QStringLiteral("des ") + k->caption.mid(4)
                                                                            : k->caption)));
        return false;
    }
    {
        // The list is filled again each time a search box is left: the kind's connection is
        // kept while it is on the same file with nothing attached to it.
        if (!(Db2.isOpen() && Db2.path() == path && Db2.attachedNames().isEmpty())) Db2 = db::Database::open(path);
        if (Db2.hasTable(k->header_table) && Db2.hasTable(k->line_table)) return true;
    }
    Db2 = {};
    ui::inform(QStringLiteral("%1 n'ont pas encore de base de données dans ce dossier (%2) : "
                              "la liste ne peut pas être affichée.")
                   .arg(k->caption, k->file));
    return false;
}

void QV_facges::bind_list(const QString& sql, const QVariantList& params) {
    Data3.set(Db2, sql, params);
    Data3.refresh();
    Rs3 = Data3.recordset;
    if (Rs3.knownCount() > 0) Rs3.moveFirst();
}

void QV_facges::charge_liste_doc() {
    auto& g = gv();
    const DocKind* k = kind();
    // 1 to 3: the header boxes are free again, the frames of the kind shown.
    if (pointeur_cmdtransfert == QLatin1String("N")) txtno_bl_trs->clear();
    bt_txtno.clear();
    for (QWidget* w : std::initializer_list<QWidget*>{txtcde, txtnom, Combo1b, txtno}) w->setEnabled(true);
    Combo2->setEnabled(false);
    Combo7->setEnabled(true);
    show_kind_frames();
    txtmemo_clt->hide();
    // 4, 5: not before the load is ready, and never over an entry in progress.
    if (aig_option == 0) return;
    if (!Frame100->isHidden()) return;

    // 6: the list state.
    if (g.user_profil != QLatin1String("COM")) Combo10->setEnabled(true);
    Frame100->hide();
    Frame200->show();
    entete_ecrit = false;
    document_cree = false;
    header_row_ = 0;
    (void)record_entry(QString());
    nouveau_en_cours = false;

    // 7 to 9: the kind's database and the list query.
    const bool ready = open_kind_database();
    if (ready) {
        // The lines of the kind's database, none until a document is in hand: the list state
        // never reads the keys of every line of the kind.
        Data4.set(Db2, QStringLiteral("select * from ") + k->line_table + QStringLiteral(" where fac_no = ? order by rowid"),
                  {QString()});
        Data4.refresh();
        Rs4 = Data4.recordset;

        facges::ListCriteria c;
        c.table = k->header_table;
        c.zone = facges::list_zone(g.droit_zone, g.zone_profil, selzone->text());
        if (g.droit_zone == QLatin1String("O")) Combo8->setEnabled(!c.zone.restricted);
        c.client = selclt->text();
        c.number = Selfac->text();
        c.amountHt = selmontht->text();
        c.amountTtc = selmontttc->text();
        const facges::ListQuery q = facges::build_list_query(c);
        req_sql3 = q.filter;
        req_params3 = q.params;
        req_sql = q.sql();
        bind_list(q.sql(), q.params);
    } else {
        Rs3 = {};
        Rs4 = {};
        Data3.clear();
        Data4.clear();
        req_sql3.clear();
        req_params3.clear();
    }

    // 10, 11: the lines grid of the kind; the list shown, the entry frames hidden.
    set_line_columns();
    Frame5->hide();
    Frame9->hide();
    DBGrid3->show();
    DBGrid4->hide();
    // Each button set once to what the kind shows, never hidden and shown again: this runs as
    // a click leaves a search box, and a button hidden under the pressed mouse, even for an
    // instant, loses the focus and the release of that click.
    const bool transfers = k && (k->is("BTR") || k->is("CDE"));
    cmdtransfert1->setVisible(transfers);
    cmdtransfert2->setVisible(transfers);
    CmdSupprime->hide();
    if (k && k->is("BTR")) cmdtransfert2->setText(QStringLiteral("Transfert Dépôt"));
    else if (k && k->is("CDE")) cmdtransfert2->setText(QStringLiteral("Création Cde Fournis"));

    // 12, 13: the list state's flags, the caption and colour of the kind.
    g.aig_ajout = 0;
    g.aig_modif = 0;
    ui::default_pointer();
    if (k) {
        DBGrid3->setWindowTitle(k->caption);
        lblDBGrid3->setText(k->caption);
        QPalette pal = DBGrid3->palette();
        pal.setColor(QPalette::Base, k->background);
        DBGrid3->setPalette(pal);
    }
}

void QV_facges::Selfac_LostFocus() {
    {
        const QSignalBlocker b(Selfac);
        Selfac->setText(facges::number_box_text(Selfac->text()));
    }
    charge_liste_doc();
}

void QV_facges::amount_LostFocus(QLineEdit* box) {
    {
        const QSignalBlocker b(box);
        box->setText(facges::amount_box_text(box->text()));
    }
    charge_liste_doc();
}

void QV_facges::Combo1_chosen() {
    selclt->setText(Combo1->currentText().left(6));
    charge_liste_doc();
}

void QV_facges::Combo8_chosen() {
    const QString text = Combo8->currentText();
    const int hash = text.indexOf(QLatin1Char('#'));
    // A text typed without a code before its "#" chooses no zone.
    selzone->setText(hash >= 2 ? text.left(hash - 1).trimmed() : QStringLiteral("X"));
    charge_liste_doc();
}

void QV_facges::Combo10_chosen() {
    const QString text = Combo10->currentText();
    if (!text.isEmpty())
        if (const DocKind* k = doc_kind_of_entry(text.front())) {
            xtypdoc = k->code;
            gv().typ_doc = k->code;
        }
    charge_liste_doc();
}

namespace {

// The document in hand as the refusal of another kind names it: "facture 000012".
QString document_in_hand(const DocKind* k, const QString& number) {
    QString noun = QStringLiteral("document");
    if (k) {
        if (k->code == QLatin1String("AVO")) noun = QStringLiteral("avoir");
        else if (k->is("FAC")) noun = QStringLiteral("facture");
        else if (k->is("LIV")) noun = QStringLiteral("bon de livraison");
        else if (k->is("BTR")) noun = QStringLiteral("bon de transfert");
        else if (k->is("DEV")) noun = QStringLiteral("proforma");
        else if (k->is("CDE")) noun = QStringLiteral("commande client");
        else if (k->is("CSG")) noun = QStringLiteral("bon de consignation");
    }
    return number.trimmed().isEmpty() ? noun + QStringLiteral(" en cours de création")
                                      : noun + QLatin1Char(' ') + number.trimmed();
}

}  // namespace

bool QV_facges::reopen() {
    auto& g = gv();
    const QString wanted = g.typ_doc;
    if (wanted == xtypdoc) return true;
    try {
        const DocKind* next = doc_kind(wanted);
        // An entry in hand (a new document, or a stored one opened) keeps the window on its
        // kind until it is ended; a document only shown read-only is left for the list.
        const bool entering = !Frame100->isHidden() && aig_affi != QLatin1String("O");
        if (entering) {
            ui::inform(QStringLiteral("Saisie en cours : %1. Terminez ou abandonnez ce document avant d'ouvrir "
                                      "« %2 ».")
                           .arg(document_in_hand(kind(), txtno->text()),
                                next ? next->caption : wanted));
            g.typ_doc = xtypdoc;
            return false;
        }
        aig_affi = QStringLiteral("N");
        Frame100->hide();
        xtypdoc = wanted;
        if (next && next->entry >= 0) {
            const QSignalBlocker b(Combo10);
            Combo10->setCurrentIndex(next->entry);
        }
        charge_liste_doc();
        offer_stopped_invoice();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
    return true;
}

// The name search: Combo1 shows the first client whose name begins with the typed text; when
// exactly one invoiceable client matches, the client box takes its code for the next fill.
void QV_facges::selnom_Change() {
    auto& g = gv();
    fill_client_list();
    QStringList entries;
    for (int i = 0; i < Combo1->count(); ++i) entries << Combo1->itemText(i);
    const int found = facges::name_search_entry(entries, selnom->text());
    if (found >= 0) {
        const QSignalBlocker b(Combo1);
        Combo1->setCurrentIndex(found);
    }
    const QString typed = selnom->text().trimmed();
    QString sql = QStringLiteral("select * from strclient where clt_fac = 'O' and substr(clt_nom, 1, ?) = ? collate nocase");
    QVariantList params{typed.size(), typed};
    if (g.zone_profil != QLatin1String("X") && g.droit_zone == QLatin1String("O")) {
        sql += QStringLiteral(" and clt_zone = ?");
        params << g.zone_profil;
    }
    sql += QStringLiteral(" order by clt_nom");
    Data1.set(Db1, sql, params);
    Data1.refresh();
    Rs1 = Data1.recordset;
    selclt->setText(QStringLiteral("999999"));
    if (Rs1.recordCount() == 1) selclt->setText(Combo1->currentText().left(6));
}

void QV_facges::DBGrid3_HeadClick(int column) {
    if (!Db2.isOpen() || req_sql3.isEmpty()) return;
    const int index = facges::list_sort_index(column);
    if (index < 0) return;
    QString& direction = sens_col[static_cast<size_t>(index)];
    direction = direction == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    // The field comes from the fixed list of the columns, the direction from two words.
    const QString sql = req_sql3 + QStringLiteral(" order by ") + facges::list_sort_field(index) + QLatin1Char(' ') +
                        (direction == QLatin1String("ASC") ? QStringLiteral("asc") : QStringLiteral("desc"));
    req_sql = sql;
    bind_list(sql, req_params3);
}

}  // namespace kv::documents
