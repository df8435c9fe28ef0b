// The supplier card: add, open for modification, the payment-mode picker, save and cancel.
#include "master/QV_fouges.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kv::master {

namespace {

// Gives "30 / " followed by the label of mode 30, or "30 / Mode inconnu" when the table has no
// such code. If several rows share the code, the lowest rowid wins, so the label does not vary
// from one call to the next.
QString payment_label(const db::Database& db, const QString& code) {
    const QVariant lib = db.scalar(
        QStringLiteral("select lib_rglt from strparrgt where cde_rglt = ? order by rowid limit 1"), {code});
    return code + QStringLiteral(" / ") +
           (lib.isValid() ? lib.toString() : QStringLiteral("Mode inconnu"));
}

}  // namespace

// An empty card: every box, the hidden values, the payment mode, and a closed picker. The
// importer choice goes back to "Non" so that a new supplier never inherits the last one's.
void QV_fouges::init_fournisseur() {
    // card_ is not reset here: a caller that shows a card without reading a record has to clear it
    // itself.
    for (QLineEdit* e : {Txtcod, Txtnom, Txtresp, Txtl1, Txtl2, Txtl3, Txtl4, Txtl5, Txttel1,
                         Txttel2, Txtfax1, Txtfax2, Txtmail, txtrglt})
        e->clear();
    // Undoes the lock set by modif_fournisseur; without this, the code of a new supplier could not
    // be typed after a modification.
    Txtcod->setReadOnly(false);
    // These four have no box on the card, yet card() puts them in what is saved. Left over, they
    // would pass silently from the last supplier shown to the next one added.
    fam_.clear();
    clt_.clear();
    abr_.clear();
    cpt_.clear();
    // Since this empties modifCode_, whoever opens a supplier must set it after aff_fournisseur,
    // which starts by calling this method.
    modifCode_.clear();
    lblrglt->clear();
    Option1_1->setChecked(true);
    DBGrid4->hide();
    DBGrid4->clear();
}

// Rs1 must stand on a record: the callers test eof() first. The mode flags are not touched, so
// showing a supplier does not yet allow it to be saved as a modification.
void QV_fouges::aff_fournisseur() {
    init_fournisseur();
    const suppliers::Supplier s = suppliers::read_supplier(Rs1);
    // Taken from the same record as the values shown, so that the save can tell whether the stored
    // supplier still matches what the user saw.
    card_ = suppliers::supplier_card(Rs1, kv::gv().cod_ste);
    // The pairs hold addresses inside s, which must therefore live until the loop below has run.
    const std::pair<QLineEdit*, const QString*> boxes[] = {
        {Txtcod, &s.cod},   {Txtnom, &s.nom},   {Txtresp, &s.resp}, {Txtl1, &s.l1},
        {Txtl2, &s.l2},     {Txtl3, &s.l3},     {Txtl4, &s.l4},     {Txtl5, &s.l5},
        {Txtfax1, &s.fax1}, {Txttel1, &s.tel1}, {Txtfax2, &s.fax2}, {Txttel2, &s.tel2},
        {Txtmail, &s.mail}, {txtrglt, &s.rglt},
    };
    for (const auto& [box, value] : boxes) box->setText(*value);
    (s.exp == QLatin1String("O") ? Option1_0 : Option1_1)->setChecked(true);
    lblrglt->setText(payment_label(Db1, s.rglt));
    fam_ = s.fam;
    abr_ = s.abr;
    clt_ = s.clt;
    cpt_ = s.cpt;
}

// The reverse of aff_fournisseur: boxes and hidden values go back into a Supplier. The texts are
// passed as typed; write_fields pads the code when saving.
suppliers::Supplier QV_fouges::card() const {
    suppliers::Supplier s;
    s.cod = Txtcod->text();
    s.nom = Txtnom->text();
    s.resp = Txtresp->text();
    s.l1 = Txtl1->text();
    s.l2 = Txtl2->text();
    s.l3 = Txtl3->text();
    s.l4 = Txtl4->text();
    s.l5 = Txtl5->text();
    s.fax1 = Txtfax1->text();
    s.tel1 = Txttel1->text();
    s.fax2 = Txtfax2->text();
    s.tel2 = Txttel2->text();
    s.mail = Txtmail->text();
    s.clt = clt_;
    s.fam = fam_;
    s.abr = abr_;
    s.rglt = txtrglt->text();
    s.exp = Option1_0->isChecked() ? QStringLiteral("O") : QStringLiteral("N");
    s.cpt = cpt_;
    return s;
}

// Modify mode: the code is locked, the save rewrites the supplier that was opened.
void QV_fouges::modif_fournisseur() {
    // The flags use -1 for on and 0 for off. The add flag must be cleared because cmdValide_Click
    // tests it first and would otherwise insert instead of rewriting.
    kv::gv().aig_ajout_fou = 0;
    kv::gv().aig_modif_fou = -1;
    Txtcod->setText(suppliers::six_digits(Txtcod->text()));
    // A read-only code also makes Txtcod_LostFocus return at once, so the supplier's own code is
    // not reported as already existing.
    Txtcod->setReadOnly(true);
    showCardArea();
}

// A new card with the next free code of the table (not of the list on screen, which may be
// narrowed or sorted by name).
void QV_fouges::cmdajout_Click() {
    try {
        // Has to come before the code is set, since it empties that box too. If the search for a
        // free code then throws, the flags are unchanged.
        init_fournisseur();
        Txtcod->setText(suppliers::next_free_code(Db1));
        kv::gv().aig_ajout_fou = -1;
        kv::gv().aig_modif_fou = 0;
        showCardArea();
        kv::ui::default_pointer();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_fouges::DBGrid1_DblClick(int row) {
    try {
        // Read before the list is bound again: afterwards the grid holds just this supplier and
        // the row number no longer applies.
        const QString code = DBGrid1->valueAt(row, QStringLiteral("fou_cod")).toString();
        bindList(suppliers::selection_sql({QStringLiteral(" where fou_cod = ?"), {code}},
                                          QStringLiteral("fou_cod")),
                 {code});
        if (!Rs1.eof()) {
            aff_fournisseur();
            // On a refusal the card has been filled, but neither the flags nor modifCode_
            // designate it for saving.
            if (!kv::ui::ask_yes_no(QStringLiteral("Voulez-vous modifier ce fournisseur ? "))) return;
            modif_fournisseur();
            // The code as stored, not as shown. A record stored as "12" appears as "000012" in the
            // box, and modify_supplier could not find it under the padded form.
            modifCode_ = Rs1.text(QStringLiteral("fou_cod"));
        } else {
            init_fournisseur();
            // The supplier has gone since the list was read, so there is no record to compare
            // with. Unless the code is created again meanwhile, a save from this card ends in "Ce
            // code n'existe pas".
            card_.clear();
            Txtcod->setText(code);
            modif_fournisseur();
            modifCode_ = code;
        }
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_fouges::Txtcod_LostFocus() {
    // Applies only to a new card on screen whose code can still be typed; leaving the box at other
    // times must not raise the message.
    if (kv::gv().aig_ajout_fou != -1 || cardArea->isHidden() || Txtcod->isReadOnly()) return;
    try {
        // Padded before the lookup, which compares exact text: "12" has to become "000012" to meet
        // the stored code. add_supplier tests again at save time, as another workstation may take
        // the code in between.
        Txtcod->setText(suppliers::six_digits(Txtcod->text()));
        if (suppliers::supplier_exists(Db1, Txtcod->text())) {
            kv::ui::inform(QStringLiteral("Ce code existe déjà"));
            cmdannule_Click();
        }
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

// Name search from a new card left at "000000": the suppliers whose name begins with the
// name typed, by name, shown in the list where a row activation opens one.
void QV_fouges::Txtnom_LostFocus() {
    // next_free_code never proposes "000000", so the user gets here by typing it, or just "0",
    // which Txtcod_LostFocus pads.
    if (cardArea->isHidden() || Txtcod->text() != QLatin1String("000000")) return;
    try {
        const suppliers::Selection found = suppliers::name_search(Txtnom->text());
        bindList(suppliers::selection_sql(found, QStringLiteral("fou_nom")), found.params);
        showListArea();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_fouges::cmdrglt_Click() {
    try {
        // Kept in a member so that the recordset outlives this call while the grid shows it.
        Rsrgt = Db1.openRecordset(QStringLiteral("select * from strparrgt order by cde_rglt"));
        std::vector<kv::ui::DataGrid::Column> columns;
        const std::pair<QString, QString> wanted[] = {
            {QStringLiteral("cde_rglt"), QStringLiteral("Code")},
            {QStringLiteral("lib_rglt"), QStringLiteral("Libelle")},
            {QStringLiteral("A"), QStringLiteral("A")},
            {QStringLiteral("B"), QStringLiteral("B")},
            {QStringLiteral("C"), QStringLiteral("C")},
        };
        // The columns A, B and C are shown only where the table has them.
        for (const auto& [field, caption] : wanted)
            if (Rsrgt.hasField(field)) columns.push_back({field, caption, 0, false});
        DBGrid4->setColumns(std::move(columns));
        DBGrid4->bind(Rsrgt);
        DBGrid4->show();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

// Only a row activation picks a mode: moving through the list changes nothing.
void QV_fouges::DBGrid4_DblClick(int row) {
    const QString code = DBGrid4->valueAt(row, QStringLiteral("cde_rglt")).toString();
    // This box is what the checks and card() read; the label beside it is for display only.
    txtrglt->setText(code);
    lblrglt->setText(code + QStringLiteral("  ") +
                     DBGrid4->valueAt(row, QStringLiteral("lib_rglt")).toString());
    DBGrid4->hide();
}

void QV_fouges::cmdValide_Click() {
    kv::ui::busy_pointer();
    try {
        const std::pair<QLineEdit*, const char*> required[] = {
            {Txtcod, " N° Fournisseur obligatoire"},
            {Txtnom, " Nom obligatoire"},
            {txtrglt, "Mode règlement obligatoire"},
        };
        // Only the first empty box is reported, in the order of the table above. For the payment
        // mode the focus goes to the button that opens the picker.
        for (const auto& [box, message] : required) {
            if (!box->text().isEmpty()) continue;
            kv::ui::default_pointer();
            kv::ui::inform(QString::fromUtf8(message));
            (box == txtrglt ? static_cast<QWidget*>(cmdrglt) : box)->setFocus();
            return;
        }
        // Must precede card(), which copies clt_. An empty value stays empty, because six_digits
        // returns whatever is not a number unchanged.
        clt_ = suppliers::six_digits(clt_);
        suppliers::Supplier s = card();
        const QString company = kv::gv().cod_ste;
        if (kv::gv().aig_ajout_fou == -1) {
            if (suppliers::add_supplier(Db1, s, company) == suppliers::SaveResult::CodeExists)
                kv::ui::inform(QStringLiteral("Ce code existe déjà"));
        } else if (kv::gv().aig_modif_fou == -1) {
            // Replaces the padded code of the box by the stored one, which is the key
            // modify_supplier searches with.
            s.cod = modifCode_;
            try {
                if (suppliers::modify_supplier(Db1, s, company, &card_) == suppliers::SaveResult::CodeMissing)
                    kv::ui::inform(QStringLiteral("Ce code n'existe pas"));
            } catch (const kv::data::CardChanged& refused) {
                // Another desk saved it since it was shown: shown again as it is stored.
                kv::ui::default_pointer();
                kv::ui::inform(refused.text());
                if (refused.state() == kv::data::LoadedCard::State::Changed) {
                    // A copy is needed: aff_fournisseur empties modifCode_ through
                    // init_fournisseur, and the code is put back afterwards.
                    const QString code = modifCode_;
                    bindList(suppliers::selection_sql({QStringLiteral(" where fou_cod = ?"), {code}},
                                                      QStringLiteral("fou_cod")),
                             {code});
                    if (!Rs1.eof()) {
                        // Also reloads card_, so the next save is compared with the version now on
                        // screen. What the user had typed gives way to the stored values.
                        aff_fournisseur();
                        modif_fournisseur();
                        modifCode_ = code;
                        // Leaves the card open for another attempt; the other outcomes reach
                        // cmdannule_Click, which closes the entry.
                        return;
                    }
                }
            }
        }
        cmdannule_Click();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

void QV_fouges::cmdannule_Click() {
    // Ends a pending deletion too: txtnewfrs_LostFocus does nothing once the frame is hidden or
    // deleteCode_ is empty.
    Framenewfrs->hide();
    deleteCode_.clear();
    DBGrid4->hide();
    kv::ui::default_pointer();
    try {
        selection_fournisseurs();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

}  // namespace kv::master
