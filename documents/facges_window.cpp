// The client-documents window: its load (databases, pick lists, initial state, hand-offs
// from a placement confirmation or a pending order), the close request and the data controls.
#include "documents/QV_facges.h"
#include "data/desk_work.h"
#include "data/entries_in_progress.h"
#include "documents/line_commit.h"
#include "documents/pending_deliveries.h"
#include "data/settings.h"
#include "documents/facges_header_rules.h"
#include "documents/facges_rules.h"
#include "data/zone_files.h"
#include "platform/ui/places.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"
#include "shell/desk_entry.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QHideEvent>
#include <QShowEvent>
#include <QTextEdit>
#include <QAbstractItemView>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace kv::documents {

// --- data controls

void DataControl::set(const db::Database& d, const QString& source, const QVariantList& values) {
    database = d;
    recordSource = source;
    params = values;
}

void DataControl::refresh() {
    if (!database.isOpen() || recordSource.isEmpty()) return;
    recordset = database.openRecordset(recordSource, params);
    if (grid) grid->bind(recordset);
}

void DataControl::clear() {
    recordset.close();
    recordset = {};
    if (grid) grid->clear();
}

QWidget* create_facges() { return new QV_facges; }

QString support_contact() { return data::support_contact(gv().chemin_app); }

namespace {

// A database of the data or user folder that the window keeps when the installation has it.
// The work and price-grid databases come with later parts of the system: without them the
// window still lists and opens documents.
db::Database facges_window_optional(const QString& path) {
    if (!QFileInfo::exists(path)) return {};
    return db::Database::open(path);
}

}  // namespace

const DocKind* QV_facges::kind() const { return doc_kind(xtypdoc); }

QV_facges::QV_facges(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_facges"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto& g = gv();
    xtypdoc = g.typ_doc;
    build_ui();
    Data3.grid = DBGrid3;
    Data4.grid = DBGrid4;
    Data5.grid = nullptr;
    Data11.grid = DBGrid7;
    Data12.grid = DBGrid1;
    Data2.grid = DBGrid2;
    connect_handlers();
    init_feuille(this, QStringLiteral("Korvalis - Gestion des documents clients"));
    try {
        // 1 to 8: members and controls of a fresh window.
        for (int i = 0; i <= 13; ++i) sens_col[static_cast<size_t>(i)] = QStringLiteral("DESC");
        aig_affi = QStringLiteral("N");
        txtmemo_clt->hide();
        aig_option = 0;
        for (QLineEdit* box : {selmontht, Selfac, selmontttc}) {
            const QSignalBlocker b(box);
            box->setText(QStringLiteral("0"));
        }
        selclt->setText(QStringLiteral("999999"));
        bl_txtport = 0;
        bl_txtexo = 0;
        for (QWidget* w : std::initializer_list<QWidget*>{Frame400, Frame100, Frame300, DBGrid2, DBGrid5, DBGrid6, cmdedit})
            w->hide();
        if (g.cod_ste == QLatin1String("ZK")) txtqtel2->setEnabled(false);
        const bool zoneRight = g.droit_zone != QLatin1String("N");
        Option1_[0]->setVisible(!zoneRight);
        Option1_[2]->setVisible(zoneRight);
        if (g.nom_ste == QLatin1String("TAMBRIX")) {
            for (ui::DataGrid* grid : {DBGrid7, DBGrid1}) {
                auto cols = grid->columns();
                if (cols.size() > 4) {
                    cols[4].caption = QStringLiteral("Péremption");
                    grid->setColumns(cols);
                }
            }
        }
        CmdSupprime->setVisible(g.droit_supp_doc == QLatin1String("O"));
        aig_clt = 0;
        Txttyp = QStringLiteral("X");

        // 9: the kind switch and the list's caption and colour.
        {
            const QSignalBlocker b(Combo10);
            Combo10->clear();
            for (const DocKind& k : doc_kinds())
                if (k.entry >= 0 && Combo10->count() == k.entry) Combo10->addItem(k.entry_text);
            Combo10->setCurrentIndex(0);
            if (const DocKind* k = kind(); k && k->entry >= 0) Combo10->setCurrentIndex(k->entry);
        }

        // 10 to 16: databases and pick lists.
        Db1 = db::Database::open(g.chemin_data + QStringLiteral("mondrel.mdb"));
        remplir_listes();
        if (QFileInfo::exists(g.chemin_user + QStringLiteral("tri.mdb")))
            Db4 = data::open_desk_work_database(g.chemin_user, QStringLiteral("tri.mdb"));
        if (Db4.isOpen()) {
            Data11.set(Db4, QStringLiteral("select * from cumul order by ref_tri"));
            Data12.set(Db4, QStringLiteral("select * from cumul order by ref_tri"));
        }
        Db7 = facges_window_optional(g.chemin_data + QStringLiteral("fouach.mdb"));
        if (Db7.isOpen()) Data21.set(Db7, QStringLiteral("select * from strfouach"));
        Db8 = facges_window_optional(g.chemin_data + QStringLiteral("grille.mdb"));
        if (g.zone_profil != QLatin1String("X") && g.droit_zone != QLatin1String("N")) {
            // The zone becomes a file name only when it is a zone code of the company.
            const QString path = kv::data::zone_database_path(Db1, g.chemin_data, g.user_abr);
            if (path.isEmpty())
                throw db::DbError(db::err::InvalidPath,
                                  QStringLiteral("Le code utilisateur \"%1\" n'est pas une zone commerciale : "
                                                 "la base des produits de la zone ne peut pas être ouverte.")
                                      .arg(g.user_abr));
            Db5 = db::Database::open(path);
        } else {
            Db5 = db::Database::open(g.chemin_data + QStringLiteral("mondrel.mdb"));
        }

        // 17, 18: the frames of the kind, then the list.
        show_kind_frames();
        aig_option = 1;
        Combo10->setEnabled(g.user_profil != QLatin1String("COM"));
        pointeur_cmdtransfert = QStringLiteral("N");
        charge_liste_doc();
        if (g.cre_auto.isEmpty() && g.num_orig.isEmpty()) offer_stopped_invoice();

        // 20: the hand-offs.
        take_hand_off();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

QV_facges::~QV_facges() {
    for (db::Recordset* r : {&Rs1, &Rs3, &Rs4, &Rs7, &rs19, &rs20}) r->close();
    // The window ends: its entry did not stop.
    try {
        (void)record_entry(QString());
    } catch (const std::exception&) {
    }
}

// The pick lists of the load, each emptied first; every entry is its fields joined by " # ".
void QV_facges::remplir_listes() {
    auto& g = gv();
    // 11, 12: the invoiceable clients; a zone-restricted profile sees the clients of its zone.
    QString sql = QStringLiteral("select * from strclient where clt_fac = 'O'");
    QVariantList params;
    if (g.zone_profil != QLatin1String("X") && g.droit_zone == QLatin1String("O")) {
        sql += QStringLiteral(" and clt_zone = ?");
        params << g.zone_profil;
    }
    // Only the fields of the entries, read at once in one query (the data control keeps the
    // whole rows).
    client_entries_sql =
        QStringLiteral("select clt_cod, clt_nom, clt_l5, clt_fac from (") + sql + QStringLiteral(") order by clt_nom");
    sql += QStringLiteral(" order by clt_nom");
    Data1.set(Db1, sql, params);
    client_entries_params = params;
    client_entries_read = false;
    {
        // Their first entries until they are used.
        const QSignalBlocker b1(Combo1), b2(Combo1b);
        Combo1->clear();
        Combo1b->clear();
        Combo1->addItem(QStringLiteral("999999 # Tous les clients"));
        Combo1b->addItem(QStringLiteral("999999 # Choisir un client"));
        client_list_filled = false;
        client_chooser_pending = true;
        client_chooser_full = false;
        Combo1->setCurrentIndex(0);
        Combo1b->setCurrentIndex(0);
        nbre_combo1 = Combo1->count();
        nbre_combo1b = Combo1b->count();
    }

    // 13: articles, regulatory data, payment modes and VAT codes.
    Data2.set(Db1, QStringLiteral("select * from strarticle"));
    Data5.set(Db1, QStringLiteral("select * from strartlpp"));
    Data6.set(Db1, QStringLiteral("Select * from strparrgt order by cde_rglt"));
    Data6.refresh();
    {
        const QSignalBlocker b(Combo6);
        Combo6->clear();
        db::Recordset& r = Data6.recordset;
        for (r.moveFirst(); !r.eof(); r.moveNext())
            Combo6->addItem(facges::pick_entry({r.text(QStringLiteral("cde_rglt")), r.text(QStringLiteral("lib_rglt")),
                                                r.text(QStringLiteral("A")) + r.text(QStringLiteral("B")) +
                                                    r.text(QStringLiteral("C"))}));
        nbre_combo6 = Combo6->count();
        if (Combo6->count() > 0) Combo6->setCurrentIndex(0);
    }
    Data8.set(Db1, QStringLiteral("select * from strparfac"));

    // 14: coded lists.
    fill_coded_list(Combo16, QStringLiteral("R"), QStringLiteral("num_par"), {QStringLiteral("num_par"), QStringLiteral("lib_par")},
                    &nbre_combo16);
    fill_coded_list(Combo3, QStringLiteral("H"), QStringLiteral("lib_par"),
                    {QStringLiteral("num_par"), QStringLiteral("lib_par"), QStringLiteral("fam_dep")}, &nbre_combo3);
    fill_coded_list(Combo4, QStringLiteral("E"), QStringLiteral("num_par"), {QStringLiteral("num_par"), QStringLiteral("lib_par")},
                    &nbre_combo4);
    fill_coded_list(Combo8, QStringLiteral("Z"), QStringLiteral("num_par"), {QStringLiteral("num_par"), QStringLiteral("lib_par")},
                    nullptr, QStringLiteral("X # toutes les zones"));
    selzone->setText(QStringLiteral("X"));
    fill_coded_list(Combo7, QStringLiteral("D"), QStringLiteral("num_par"), {QStringLiteral("num_par"), QStringLiteral("lib_par")},
                    &nbre_combo7);
    x_clt_zone_depart = QStringLiteral("000");

    // 15: currencies, in table order; the box text is not set.
    Data10.set(Db1, QStringLiteral("select * from strmonnaie order by rowid"));
    Data10.refresh();
    {
        const QSignalBlocker b(Combo2);
        Combo2->clear();
        db::Recordset& r = Data10.recordset;
        for (r.moveFirst(); !r.eof(); r.moveNext())
            Combo2->addItem(facges::pick_entry({r.text(QStringLiteral("mon_cle")), r.text(QStringLiteral("mon_lib"))}));
        nbre_combo2 = Combo2->count();
        Combo2->setCurrentIndex(-1);
        Combo2->setEditText(QString());
    }
}

// Every entry of the two client lists, in one query of the fields they show.
void QV_facges::read_client_entries() {
    if (client_entries_read) return;
    QStringList all{QStringLiteral("999999 # Tous les clients")};
    QStringList invoiceable{QStringLiteral("999999 # Choisir un client")};
    db::Recordset entries = Db1.openRecordset(client_entries_sql, client_entries_params);
    const int cod = entries.fieldIndex(QStringLiteral("clt_cod")), nom = entries.fieldIndex(QStringLiteral("clt_nom")),
              l5 = entries.fieldIndex(QStringLiteral("clt_l5")), fac = entries.fieldIndex(QStringLiteral("clt_fac"));
    for (entries.moveFirst(); !entries.eof(); entries.moveNext()) {
        const QString entry = facges::pick_entry(
            {entries.value(cod).toString(), entries.value(nom).toString(), entries.value(l5).toString()});
        all << entry;
        if (entries.value(fac).toString() == QLatin1String("O")) invoiceable << entry;
    }
    client_list_entries = all;
    client_chooser_entries = invoiceable;
    client_entries_read = true;
}

void QV_facges::fill_client_list() {
    if (client_list_filled || !Db1.isOpen()) return;
    read_client_entries();
    const QSignalBlocker b(Combo1);
    Combo1->clear();
    Combo1->addItems(client_list_entries);
    Combo1->setCurrentIndex(0);
    nbre_combo1 = Combo1->count();
    client_list_filled = true;
}

void QV_facges::fill_client_chooser() {
    if (!client_chooser_pending || !Db1.isOpen()) return;
    read_client_entries();
    const QSignalBlocker b(Combo1b);
    Combo1b->clear();
    Combo1b->addItems(client_chooser_entries);
    Combo1b->setCurrentIndex(0);
    nbre_combo1b = Combo1b->count();
    client_chooser_pending = false;
    client_chooser_full = true;
}

void QV_facges::fill_coded_list(QComboBox* box, const QString& list, const QString& order, const QStringList& fields,
                                double* counter, const QString& first) {
    // The order field comes from the fixed calls above, never from the screen.
    Data16.set(Db1, QStringLiteral("select * from strparam where cod_par = ? order by ") + order, {list});
    Data16.refresh();
    rs16 = Data16.recordset;
    const QSignalBlocker b(box);
    box->clear();
    if (!first.isEmpty()) box->addItem(first);
    for (rs16.moveFirst(); !rs16.eof(); rs16.moveNext()) {
        QStringList values;
        for (const QString& f : fields) values << rs16.text(f);
        box->addItem(facges::pick_entry(values));
    }
    if (box->count() > 0) box->setCurrentIndex(0);
    if (counter) *counter = box->count();
    rs16.close();
    rs16 = {};
    ui::show_entries_whole(box);
}

// Frames of the kind: the product source for invoices, the exit depot for transfer notes,
// the planned delivery date for client orders.
void QV_facges::show_kind_frames() {
    const DocKind* k = kind();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame8, Frame7, Label32, mskldat}) w->hide();
    if (!k) return;
    Frame8->setVisible(k->is("FAC"));
    Frame7->setVisible(k->is("BTR"));
    Label32->setVisible(k->is("CDE"));
    mskldat->setVisible(k->is("CDE"));
}

bool QV_facges::eventFilter(QObject* watched, QEvent* event) {
    // The entry area takes the list area's place, whoever shows or hides it.
    // The lines total stands beside the lines grid and goes with it.
    if (watched == DBGrid4 && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        const bool on = event->type() == QEvent::ShowToParent;
        lblht->setVisible(on);
        if (QWidget* caption = findChild<QWidget*>(QStringLiteral("Label_lblht"))) caption->setVisible(on);
        return false;
    }
    if (watched == Frame100) {
        if (event->type() == QEvent::ShowToParent) Frame200->hide();
        if (event->type() == QEvent::HideToParent) Frame200->show();
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == Combo1) trapped([this] { fill_client_list(); });
        if (watched == Combo1b) trapped([this] { fill_client_chooser(); });
        if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return QWidget::eventFilter(watched, event);
}

void QV_facges::closeEvent(QCloseEvent* event) {
    if (close_accepted_) {
        event->accept();
        return;
    }
    bool mayClose = true;
    try {
        mayClose = close_request();
    } catch (const std::exception& e) {
        mayClose = false;
        aff_erreur(e);
    }
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

void QV_facges::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) list_hidden_ = true;
}

void QV_facges::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || !list_hidden_) return;
    list_hidden_ = false;
    if (!Frame100->isHidden() || !Db2.isOpen() || Data3.recordSource.isEmpty()) return;
    const int row = DBGrid3->currentRecord();
    trapped([&] {
        Data3.refresh();
        Rs3 = Data3.recordset;
        // Only the keys up to that row are read: counting the whole list would read every key
        // of a long history.
        if (row >= 0) DBGrid3->setCurrentRecord(row);
    });
}

void QV_facges::back_to_list() {
    Frame100->hide();
    charge_liste_doc();
}

bool QV_facges::close_request() {
    auto& g = gv();
    const auto closing = [&g] {
        g.cre_auto.clear();
        return true;
    };
    // 1: a transferred document shown read-only.
    if (aig_affi == QLatin1String("O")) {
        aig_affi = QStringLiteral("N");
        back_to_list();
        return false;
    }
    const bool picking = !Frame5->isHidden() || !DBGrid5->isHidden() || !DBGrid6->isHidden();
    // 2: lines or pick grids open, or the lines tab selected, in an entry on screen (what an
    // earlier entry left selected never keeps the list from closing).
    if (!Frame100->isHidden() && (picking || selected_tab() == 1)) {
        // A new document left without a line is abandoned, not kept half-made.
        if (!picking && discard_document_without_lines()) return false;
        ui::inform(QStringLiteral("Veuillez terminer votre saisie"));
        return false;
    }
    // 3, 4: no entry in progress.
    if (g.aig_ajout == 0 && g.aig_modif == 0) {
        if (Frame100->isHidden()) return closing();
        back_to_list();
        return false;
    }
    if (Frame100->isHidden()) return closing();
    // 5: the entry is abandoned on the header tab.
    if (selected_tab() == 0) {
        if (g.aig_ajout == -1) {
            ui::inform(QStringLiteral("Création non effectuée"));
            if (kind() && kind()->is("BTR") && !bt_txtno.isEmpty() && Db2.isOpen()) {
                // The note that a depot transfer was replacing is open again.
                Data3.set(Db2, QStringLiteral("select * from strface where fac_no = ?"), {bt_txtno});
                Data3.refresh();
                Rs3 = Data3.recordset;
                if (Rs3.recordCount() > 0) {
                    Rs3.moveFirst();
                    Rs3.edit();
                    Rs3.setValue(QStringLiteral("fac_cpt"), QStringLiteral("N"));
                    Rs3.update();
                }
                pointeur_cmdtransfert = QStringLiteral("N");
            }
        } else {
            ui::inform(QStringLiteral("Modification non effectuée"));
        }
        back_to_list();
        return false;
    }
    // 6: something still open on the footer.
    if (selected_tab() != 2) {
        ui::inform(QStringLiteral("Veuillez terminer votre saisie"));
        return false;
    }
    // 7: the footer tab: commit (or print the note of a depot transfer); a new document that
    // reached it without a line is abandoned instead of committed empty.
    if (discard_document_without_lines()) return g.num_orig.isEmpty() ? false : closing();
    if (kind() && kind()->is("BTR") && !txtno_bl_trs->text().isEmpty()) {
        cmdedit_Click();
    } else {
        const HeaderCheck outcome = controle_entete();
        if (outcome == HeaderCheck::Abandoned) return false;
        if (outcome != HeaderCheck::Accepted) return false;
        if (!g.num_orig.isEmpty()) return closing();
    }
    bl_txtport = 0;
    bl_txtexo = 0;
    back_to_list();
    return false;
}

bool QV_facges::discard_document_without_lines() {
    if (!document_cree || !kind() || !Db2.isOpen() || txtno->text().isEmpty()) return false;
    const QString number = txtno->text();
    // The header of that number is another document's now (this one was removed at another desk
    // and its number taken again): it is not this entry's to remove.
    if (header_row_ > 0 &&
        !Db2.scalar(QStringLiteral("select 1 from %1 where fac_no = ? and fac_lg = 'ENT' and rowid = ?").arg(kind()->header_table),
                    {number, header_row_})
             .isValid()) {
        ui::inform(document_replaced_text(xtypdoc, number));
        document_cree = false;
        back_to_list();
        return true;
    }
    const QString source = kind()->is("BTR") ? bt_txtno : QString();
    const bool invoice = kind()->numbering == QLatin1String("FAC");
    bool attached = false;
    const DiscardedDocument discarded = remove_document_without_lines(number, source, &attached);
    if (!discarded.removed) return false;
    ui::inform(QStringLiteral("Création non effectuée"));
    if (invoice && !discarded.numberBack)
        ui::inform(QStringLiteral("Le numéro %1 ne peut pas être rendu à la numérotation : %2. Il manquera dans la "
                                  "suite des factures.")
                       .arg(number, attached ? QStringLiteral("un autre poste a déjà pris le numéro suivant")
                                             : QStringLiteral("la base de numérotation est inaccessible")));
    bt_txtno.clear();
    pointeur_cmdtransfert = QStringLiteral("N");
    bl_txtport = 0;
    bl_txtexo = 0;
    back_to_list();
    return true;
}

DiscardedDocument QV_facges::remove_document_without_lines(const QString& number, const QString& source,
                                                           bool* attached) {
    auto& g = gv();
    // The number of a document abandoned empty goes back to its counter with the removal,
    // unless a later number has been taken since: invoices and credit notes stay one unbroken
    // sequence, and no numbered kind skips a number for a document never made.
    std::optional<data::AttachedCounter> counter;
    if (data::numbered_kinds().contains(kind()->numbering)) {
        const QString year =
            Db2.scalar(QStringLiteral("select fac_aa from %1 where fac_no = ? and fac_lg = 'ENT' order by rowid limit 1")
                           .arg(kind()->header_table),
                       {number})
                .toString();
        try {
            counter.emplace(Db2, data::NumberRequest{g.chemin_data, kind()->numbering, year,
                                                     g.droit_zone != QLatin1String("N") ? g.user_abr : QString()});
        } catch (const data::NumberingError&) {
            // The counter cannot be reached: the document goes all the same, its number stays used.
        }
    }
    *attached = counter.has_value();
    const DiscardedDocument discarded = documents::discard_document_without_lines(
        Db2, number, kind()->header_table, kind()->line_table, source, counter ? &*counter : nullptr);
    counter.reset();
    return discarded;
}

bool QV_facges::record_entry(const QString& number, bool stored) {
    if (number == recorded_entry_) return true;
    recorded_entry_.clear();
    if (number.isEmpty()) {
        entry_.end();
        return true;
    }
    if (!entry_.record({xtypdoc, number}, stored ? DeskEntry::Opening::StoredDocument : DeskEntry::Opening::NewDocument))
        return false;
    recorded_entry_ = number;
    return true;
}

namespace {

// The words of the messages about a stopped entry: an invoice, or a credit note when it was
// entered as one or its lines total below zero.
struct StoppedWords {
    bool creditNote = false;
    DocumentNoun noun;
    QString the() const { return noun.the; }
    QString named(const QString& number) const { return noun.named(number); }
    QString agreed(const QString& feminine, const QString& masculine) const {
        return noun.feminine ? feminine : masculine;
    }
};

StoppedWords stopped_words(const db::Database& kindDb, const data::EntryInProgress& e, const DocKind& k) {
    const bool credit = e.kind == QLatin1String("AVO") || lines_total(kindDb, e.number, k.line_table) < 0;
    return {credit, document_noun(QStringLiteral("FAC"), credit)};
}

}  // namespace

void QV_facges::offer_stopped_invoice() {
    const DocKind* k = kind();
    if (!k || !k->is("FAC") || k->header_table != QLatin1String("strface") || !Db2.isOpen() || !Frame100->isHidden())
        return;
    // The records of the invoices and credit notes: the user's other desks record other kinds too.
    std::vector<data::EntryInProgress> entries;
    for (const data::EntryInProgress& e : data::entries_of_user_folder(gv().chemin_app, desk_user_folder()))
        if (e.names({data::entry_kinds::invoice, e.number})) entries.push_back(e);
    // An entry that a live process holds goes on at that desk: said, and left as it is. One of
    // another workstation may be ended by an administrator: its entry is then a stopped one.
    for (data::EntryInProgress& e : entries) {
        if (!e.live || !document_exists(Db2, e.number, k->header_table)) continue;
        if (offer_to_end_records({e})) {
            for (data::EntryInProgress& same : entries)
                if (same.host.compare(e.host, Qt::CaseInsensitive) == 0) same.live = false;
            continue;
        }
        const StoppedWords words = stopped_words(Db2, e, *k);
        ui::inform(QStringLiteral("%1 est en cours de saisie sur le poste %2 : %3 ne peut être ni complét%4 ni "
                                  "supprim%4 ici tant que sa saisie n'y est pas terminée.")
                       .arg(words.named(e.number), data::entry_place(e), words.agreed(QStringLiteral("elle"), QStringLiteral("il")),
                            words.agreed(QStringLiteral("ée"), QStringLiteral("é"))));
    }
    for (const data::EntryInProgress& e : entries) {
        if (e.live) continue;
        const QString& number = e.number;
        // Said once: the record goes whatever the answer.
        data::end_entry_in_progress(gv().chemin_app, e);
        if (!document_exists(Db2, number, k->header_table)) continue;
        const bool empty = document_without_lines(Db2, number, k->header_table, k->line_table);
        // An invoice given its footer before the stop is complete: nothing to ask.
        if (!empty && !document_without_totals(Db2, number, k->header_table)) continue;
        const StoppedWords words = stopped_words(Db2, e, *k);
        const QString it = words.agreed(QStringLiteral("la"), QStringLiteral("le"));
        const QString asked =
            empty ? QStringLiteral("La saisie de %1 %2 s'est arrêtée avant sa première ligne : %1 est vide. "
                                   "Voulez-vous %3 compléter ?")
                        .arg(words.the(), number, it)
                  : QStringLiteral("La saisie de %1 %2 s'est arrêtée après ses premières lignes : %1 n'a "
                                   "pas de totaux. Voulez-vous %3 compléter ?")
                        .arg(words.the(), number, it);
        if (ui::ask_yes_no(asked)) {
            for (int row = 0; row < DBGrid3->rowCountShown(); ++row)
                if (DBGrid3->valueAt(row, QStringLiteral("fac_no")).toString() == number) {
                    DBGrid3->setCurrentRecord(row);
                    open_current_document();
                    // Its lines are there: it opens where its entry goes on, on its footer.
                    if (!empty && !Frame100->isHidden()) {
                        select_tab(1);
                        if (selected_tab() == 1) select_tab(2);
                    }
                    return;
                }
            return;
        }
        if (!empty) {
            settle_stopped_invoice(number, words.creditNote);
            continue;
        }
        bool attached = false;
        const DiscardedDocument discarded = remove_document_without_lines(number, QString(), &attached);
        if (!discarded.removed) continue;
        const QString gone = QStringLiteral("%1 vide %2 a été supprimé%3")
                                 .arg(words.named(QString()).trimmed(), number, words.agreed(QStringLiteral("e"), QString()));
        if (discarded.numberBack)
            ui::inform(gone + QStringLiteral(" : son numéro sera repris par la prochaine facture."));
        else
            ui::inform(gone + QStringLiteral(". Son numéro ne peut pas être rendu à la numérotation : %1. Il manquera dans "
                                             "la suite des factures.")
                                  .arg(attached ? QStringLiteral("une facture suivante a déjà été numérotée")
                                                : QStringLiteral("la base de numérotation est inaccessible")));
        charge_liste_doc();
    }
}

void QV_facges::settle_stopped_invoice(const QString& number, bool creditNote) {
    auto& g = gv();
    const DocKind* k = kind();
    const DocumentNoun noun = document_noun(QStringLiteral("FAC"), creditNote);
    const QString year =
        Db2.scalar(QStringLiteral("select fac_aa from %1 where fac_no = ? and fac_lg = 'ENT' order by rowid limit 1")
                       .arg(k->header_table),
                   {number})
            .toString();
    std::optional<data::AttachedCounter> counter;
    try {
        counter.emplace(Db2, data::NumberRequest{g.chemin_data, k->numbering, year,
                                                 g.droit_zone != QLatin1String("N") ? g.user_abr : QString()});
    } catch (const data::NumberingError&) {
        // The counter cannot be reached: the invoice is kept.
    }
    const bool bound = units_bound_to(Db1, number) || (Db5.isOpen() && units_bound_to(Db5, number));
    const DiscardedDocument settled =
        settle_document_without_totals(Db2, number, k->header_table, k->line_table, bound, counter ? &*counter : nullptr);
    counter.reset();
    const QString e = noun.feminine ? QStringLiteral("e") : QString();
    if (settled.removed)
        ui::inform(QStringLiteral("%1 a été supprimé%2 avec ses lignes : son numéro sera repris par la prochaine facture.")
                       .arg(noun.named(number), e));
    else
        ui::inform(QStringLiteral("%1 est gardé%2 avec ses lignes, ses totaux calculés d'après ses lignes : son numéro "
                                  "n'est plus le dernier de la numérotation, ou des produits ou des bons lui sont "
                                  "rattachés.")
                       .arg(noun.named(number), e));
    charge_liste_doc();
}

// --- hand-offs

// The hand-off of the opening served the document it started; a document the operator starts
// afterwards on the list is his own, with nothing carried over from the pending order or the
// confirmation.
void QV_facges::nouveau_document_Click() {
    if (hand_off_taken_) {
        auto& g = gv();
        g.cre_auto.clear();
        g.num_orig.clear();
        hand_off_taken_ = false;
    }
    nouveau_document();
}

// The confirmation database of a hand-off; told in plain words when it is missing.
bool QV_facges::confirmations_present(const QString& path) const {
    if (QFileInfo::exists(path)) return true;
    ui::inform(QStringLiteral("La base des confirmations de pose (%1) est introuvable : "
                              "le bon de transfert ne peut pas être préparé.")
                   .arg(QFileInfo(path).fileName()));
    return false;
}

void QV_facges::take_hand_off() {
    auto& g = gv();
    if (g.cre_auto.isEmpty() && g.num_orig.isEmpty()) return;
    hand_off_taken_ = true;
    if (!g.num_orig.isEmpty()) {
        hand_off_confirmation();
    } else if (xtypdoc == QLatin1String("LIV")) {
        hand_off_delivery();
    } else if (xtypdoc == QLatin1String("BTR")) {
        hand_off_transfer();
    }
}

void QV_facges::hand_off_confirmation() {
    auto& g = gv();
    // The lines are read where the confirmation was written: the files of its clinic's zone,
    // whatever files the signed-in user works in.
    QString path = g.chemin_data + QStringLiteral("cdekstr.mdb");
    if (!g.zon_orig.isEmpty()) {
        if (kv::data::zone_database_path(Db1, g.chemin_data, g.zon_orig).isEmpty()) {
            ui::inform(QStringLiteral("La zone \"%1\" n'est pas une zone commerciale : "
                                      "la confirmation ne peut pas être lue.")
                           .arg(g.zon_orig));
            return;
        }
        path = g.chemin_data + QStringLiteral("cdekstr_%1.mdb").arg(g.zon_orig);
    }
    if (!confirmations_present(path)) return;
    Db6 = db::Database::open(path);
    // The numbers start again every year: the year keeps another year's confirmation out.
    QString sql = QStringLiteral("select * from strcdel where fac_no = ? and fac_lg <> '000' and "
                                 "(fac_rnv = 'O' or fac_rnv = 'X')");
    QVariantList params{g.num_orig};
    if (!g.aa_orig.isEmpty()) {
        sql += QStringLiteral(" and fac_aa = ?");
        params << g.aa_orig;
    }
    Data19.set(Db6, sql + QStringLiteral(" order by fac_no, fac_lg"), params);
    Data19.refresh();
    rs19 = Data19.recordset;
    if (Db4.isOpen() && Db4.hasTable(QStringLiteral("cdefrs"))) {
        Db4.execute(QStringLiteral("delete from cdefrs"));
        Data20.set(Db4, QStringLiteral("select * from cdefrs"));
        Data20.refresh();
        rs20 = Data20.recordset;
    }
    nouveau_document();
}

void QV_facges::hand_off_delivery() {
    auto& g = gv();
    Data7.set(Db1, QStringLiteral("select * from strproduit where tes_vte = 'A' and num_vte = ? order by rowid"),
              {g.cde_att});
    Data7.refresh();
    Rs7 = Data7.recordset;
    if (Rs7.recordCount() == 0) {
        ui::default_pointer();
        ui::inform(QStringLiteral("Aucun BL à générer"));
        return;
    }
    Rs7.moveFirst();
    x_cde_clt = Rs7.text(QStringLiteral("num_vte"));
    Db6 = db::Database::open(g.chemin_data + QStringLiteral("commande.mdb"));
    Data19.set(Db6, QStringLiteral("select * from strface where fac_no = ? order by rowid"), {x_cde_clt});
    Data19.refresh();
    rs19 = Data19.recordset;
    x_cde_refc.clear();
    x_cde_datc.clear();
    x_cde_datl.clear();
    x_cde_no = x_cde_clt;
    if (rs19.recordCount() > 0) {
        rs19.moveFirst();
        x_cde_refc = rs19.text(QStringLiteral("fac_refc"));
        x_cde_datc = rs19.text(QStringLiteral("fac_datc"));
        x_cde_datl = rs19.text(QStringLiteral("fac_datl"));
    }
    if (x_cde_datc.isEmpty()) x_cde_datc = QStringLiteral("__/__/____");
    if (x_cde_datl.isEmpty()) x_cde_datl = QStringLiteral("__/__/____");
    // The order lines still to deliver, in line order.
    Data19.set(Db6, QStringLiteral("select * from strfacl where fac_no = ? and fac_ral > 0 order by fac_no, fac_lg"),
               {x_cde_clt});
    Data19.refresh();
    rs19 = Data19.recordset;
    Rs7.moveFirst();
    prepare_bl_commande();
}

void QV_facges::hand_off_transfer() {
    auto& g = gv();
    Db6 = db::Database::open(g.chemin_data + QStringLiteral("commande.mdb"));
    Data19.set(Db6, QStringLiteral("select * from strface where fac_no = ?"), {g.cde_att});
    Data19.refresh();
    rs19 = Data19.recordset;
    if (rs19.recordCount() > 0) {
        ui::inform(QStringLiteral("impossible, c'est une commande client et non une pose"));
        return;
    }
    Data7.set(Db1, QStringLiteral("select * from strproduit where tes_vte = 'A' and num_vte = ? order by rowid"),
              {g.cde_att});
    Data7.refresh();
    Rs7 = Data7.recordset;
    if (Rs7.recordCount() == 0) {
        ui::default_pointer();
        ui::inform(QStringLiteral("Aucun BT à générer"));
        return;
    }
    Rs7.moveFirst();
    x_cde_clt = Rs7.text(QStringLiteral("num_vte"));
    QString path = g.chemin_data + QStringLiteral("cdekstr.mdb");
    if (g.droit_zone != QLatin1String("N")) {
        // The confirmation's zone from the first digit of its number; a digit that names no
        // zone, or a zone the company does not have, is refused before any file is named.
        const QString zone = pending::confirmation_zone(x_cde_clt);
        const QString zonePath = !zone.isEmpty() ? kv::data::zone_database_path(Db1, g.chemin_data, zone) : QString();
        if (zonePath.isEmpty()) {
            ui::inform(QStringLiteral("Cette confirmation n'est dans aucune zone commerciale - voir ") +
                       support_contact());
            return;
        }
        user_zone = zone;
        path = g.chemin_data + QStringLiteral("cdekstr_%1.mdb").arg(user_zone);
    }
    if (!confirmations_present(path)) return;
    Db6 = db::Database::open(path);
    Data19.set(Db6, QStringLiteral("select * from strcdee where fac_no = ?"), {x_cde_clt});
    Data19.refresh();
    rs19 = Data19.recordset;
    x_cde_refc.clear();
    x_cde_datc.clear();
    x_cde_datl.clear();
    x_cde_no = x_cde_clt;
    if (rs19.recordCount() == 0) {
        ui::inform(QStringLiteral("Cette confirmation est inconnue - voir ") + support_contact());
        return;
    }
    rs19.moveFirst();
    x_cde_refc = rs19.text(QStringLiteral("fac_dos"));
    x_cde_datc = rs19.text(QStringLiteral("fac_dat"));
    g.clt_orig = rs19.text(QStringLiteral("fac_nclt"));
    Data19.set(Db6, QStringLiteral("select * from strcdel order by rowid"));
    Data19.refresh();
    rs19 = Data19.recordset;
    Rs7.moveFirst();
    prepare_bt_pose();
}

}  // namespace kv::documents
