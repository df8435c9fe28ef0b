// Starting and ending an entry of the card: new article, range complement, deletion, cancel,
// and the validation that stores the article.
#include "master/QV_artges.h"
#include "master/article_pricing.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace kv::master {

namespace {
// Shared by the three handlers below that need a right: new article and range complement test
// maj_art_autorise, deletion tests droit_supp.
const QString kNoRight = QStringLiteral("Vous n'avez pas le droit de faire cette opération");
}

// Opens a blank card for a new article. The mode is first dropped, then Frame01 is arranged, then
// add mode is set and the boxes are cleared, so the clearing sees the mode it depends on.
void QV_artges::cmdajout_Click() {
    // The images are hidden for a user who may not create articles; the handler holds too.
    if (maj_art_autorise == QLatin1String("NON")) {
        ui::inform(kNoRight);
        return;
    }
    try {
        // A range complement left unfinished must not mark this entry: cmdannule_Click and
        // cmdvalide_Click both branch on this flag.
        aig_dupli = 0;
        set_modes(false, false);
        show_frame(Frame01);
        for (QWidget* w : std::initializer_list<QWidget*>{Image3, Frmmaj, Frame1, Frame6, Frame7, Frame2, Frame12})
            w->show();
        for (QWidget* w : std::initializer_list<QWidget*>{Frame3, Frame8, Frame10, Frame04}) w->hide();
        ui::default_pointer();
        // The clearing in add mode puts the company's account defaults.
        set_modes(true, false);
        raz_fiche();
        ancref.clear();
        txtref->setFocus();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Starts a new article from the one selected in the list. The source is displayed first, then the
// window goes into add mode with the boxes still filled, so the user changes the reference and
// what differs.
void QV_artges::Cmdsuitart_Click() {
    if (maj_art_autorise == QLatin1String("NON")) {
        ui::inform(kNoRight);
        return;
    }
    try {
        txtref->setText(DBGrid1->currentText(QStringLiteral("art_ref")));
        walk_to(txtref->text());
        // The selected article may have gone since the list was filled; nothing is opened then.
        if (Rs1.recordCount() == 0) return;
        affiche_article();
        if (!ui::ask_yes_no(QStringLiteral("Voulez-vous faire un complément de gamme à partir de cet article ? ")))
            return;
        // These are members rather than boxes, and card_values() writes them into the row. Left
        // alone, the new article would be stored with the stock, purchase prices and order
        // quantities of the article it was copied from.
        txtstk = txtpam = txtdpa = txtcdec = txtcdef = 0;
        // From here until validation or cancel the entry counts as a range complement: cancelling
        // leaves through sortir(), and validating a MULTI article first runs cmdfinlpp_Click().
        aig_dupli = 1;
        if (txtlpp->text() == QLatin1String("MULTI")) {
            Frame8->hide();
            affiche_multi_lpp();
        }
        set_modes(true, false);
        Frame1->show();
        Frmmaj->show();
        ui::default_pointer();
        txtref->setFocus();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Deletes the article selected in the list after a confirmation. The row is read before the
// question and Rs1 tested after a yes, so an article that is not in the table ends as an error
// message instead of a deletion.
void QV_artges::CmdSupprime_Click() {
    // The button is hidden without the right; the handler checks it as well.
    if (gv().droit_supp == QLatin1String("N")) {
        ui::inform(kNoRight);
        return;
    }
    try {
        aig_dupli = 0;
        txtref->setText(DBGrid1->currentText(QStringLiteral("art_ref")));
        run_articles(QStringLiteral("select * from strarticle where art_ref = ?"), {txtref->text()});
        if (ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer cette fiche ? "))) {
            if (Rs1.eof()) throw db::DbError(db::err::NoCurrentRecord, QStringLiteral("Aucun enregistrement en cours."));
            artges::delete_article(Db1, txtref->text());
        }
        // Reached after a refusal too, because run_articles() above has replaced the content of
        // Rs1 by a query on one reference.
        selection_articles();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

void QV_artges::cmdannule_Click() {
    try {
        // Stays empty for a type N article, so ref_fab is emptied below; for another type ref_fab
        // receives the reference shown before the card is displayed again.
        QString kept;
        if (Txttyp->text() == QLatin1String("N")) set_modes(false, false);
        else kept = txtref->text();
        ui::default_pointer();
        // A range complement has no stored article of its own to show again, so the cancel leaves
        // the card instead.
        if (aig_dupli == 1) {
            sortir();
            return;
        }
        ref_fab = kept;
        affiche_article();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Closes the follow-up of a manufactured reference. In entry mode it returns to a refreshed list,
// otherwise to the article. cmdvalide_fab_Click() ends here as well, and since it needs entry
// mode, a successful save leads to the list.
void QV_artges::cmdannule_fab_Click() {
    try {
        if (entry_mode()) {
            set_modes(false, false);
            show_frame(Frame00);
            selection_articles();
            ui::default_pointer();
        } else {
            affiche_article();
        }
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// The number boxes are read before anything is written, with the convention they are
// shown in; a box that is not a number stops the validation with its message.
bool QV_artges::check_numbers() {
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {Txtpv1, "P.V. HT"}, {txtttc, "P.V. TTC"}, {Txtres, "Responsabilité"}, {Txtmin, "Stock Mini"}};
    for (auto [box, name] : boxes) {
        // Tests only that a number can be read; the value is dropped here and parsed again by
        // card_values().
        if (read_amount(box->text())) continue;
        ui::inform(QStringLiteral("La zone \"%1\" doit contenir un nombre").arg(QString::fromUtf8(name)));
        box->setFocus();
        return false;
    }
    return true;
}

// Gathers the card into one map from field name to value, which cmdvalide_Click() hands to
// artges::save_article(). A field that has no choice made on the card is left out of the map
// rather than given an empty value.
QVariantMap QV_artges::card_values() const {
    QVariantMap v;
    const std::pair<const char*, QLineEdit*> texts[] = {
        {"art_ref", txtref},       {"art_rfou", Txtrfou},   {"art_cpt", Txtcpt},     {"art_cpte", Txtcpte},
        {"art_cpta", Txtcpta},     {"art_cpts", Txtcpts},   {"art_cptm", Txtcptm},   {"art_li1", txtli1},
        {"art_li2", txtli2},       {"art_li3", txtli3},     {"art_li1a", txtli1a},   {"art_li2a", txtli2a},
        {"art_li3a", txtli3a},     {"art_refeq", txtrefequiv}, {"art_typste", txttypste},
        {"art_distri", txtdistri}, {"art_tip", txttip},     {"art_lpp", txtlpp},     {"art_typ", Txttyp},
        {"art_hom", Txthom},       {"art_ste", txtste},     {"art_fam", txtfam},     {"art_sfam", txtsfam},
        {"art_fou", txtfou},       {"art_nho", txtnho},     {"art_tva", Txttva},     {"art_tar", Txttar},
        {"art_rem", Txtrem},       {"art_aig", txtaig},     {"art_crp", Txtcrp},
    };
    for (auto [field, box] : texts) v.insert(QString::fromLatin1(field), box->text());
    const std::pair<const char*, QLineEdit*> numbers[] = {
        {"art_pv1", Txtpv1}, {"art_ttc", txtttc}, {"art_res", Txtres}, {"art_min", Txtmin}};
    // Text that is not a number would become 0 here. cmdvalide_Click() runs check_numbers() on the
    // same four boxes first, so such text is refused with a message instead.
    for (auto [field, box] : numbers) v.insert(QString::fromLatin1(field), read_amount(box->text()).value_or(0));
    const std::pair<const char*, double> members[] = {
        {"art_pam", txtpam}, {"art_dpa", txtdpa}, {"art_stk", txtstk}, {"art_cdec", txtcdec}, {"art_cdef", txtcdef}};
    for (auto [field, value] : members) v.insert(QString::fromLatin1(field), value);
    v.insert(QStringLiteral("art_memo"), txtmemo->toPlainText());
    const artges::Company c = company();
    // art_fab has a different source by company: the manufacturer's code box, or OUI/NON from
    // Option10. In the remaining cases, and when no Option10 button is checked (id -1), the key is
    // absent.
    if (c.tambrix()) {
        v.insert(QStringLiteral("art_fab"), txtfabriq->text());
    } else if (c.qx()) {
        if (Option10->checkedId() == 0) v.insert(QStringLiteral("art_fab"), QStringLiteral("OUI"));
        if (Option10->checkedId() == 1) v.insert(QStringLiteral("art_fab"), QStringLiteral("NON"));
    }
    const int cat = Option1->checkedId();
    // The button id indexes the letters: 0 gives T, 1 gives L, 2 gives M. The order of the Option1
    // captions in build_ui() therefore fixes the stored code.
    if (cat >= 0) v.insert(QStringLiteral("art_cat"), QString(QLatin1Char("TLM"[cat])));
    return v;
}

namespace {
// Compares a trimmed, upper-cased copy, so " f" matches "F", and leaves the box as typed. An empty
// box matches none of the lists used below.
bool one_of(const QLineEdit* box, std::initializer_list<const char*> values) {
    const QString t = box->text().trimmed().toUpper();
    for (const char* v : values)
        if (t == QLatin1String(v)) return true;
    return false;
}
}  // namespace

void QV_artges::cmdvalide_Click() {
    // Step 6 clears aig_dupli before the save is attempted. The value is kept so that the catch at
    // the end can restore it, and a retry is still treated as a range complement.
    const double duplicate = aig_dupli;
    try {
        // 1. The checks, in order; the first one that fails stops the validation.
        const bool article = txtaig->text() != QLatin1String("T");
        // Texts (T) skip the article rules, and only O brings in the tracked ones. With K, for
        // instance, article is true and tracked false: supplier and family are required, the F/N
        // and O/N boxes are not.
        const bool tracked = txtaig->text() == QLatin1String("O");
        const int cat = Option1->checkedId();
        if (cat == 2 && article) {
            txtlpp->setText(QStringLiteral("MULTI"));
            Label41->setText(QStringLiteral(" Plusieurs LPP"));
            txttip->clear();
        }
        struct Check {
            bool applies;
            bool fails;
            const char* message;
            QLineEdit* focus;
        };
        // The conditions are all evaluated while the table is built; the loop then reports the
        // first failing row. Row order matters: an empty type box fails both its rules, and gets
        // the "obligatoire" message because that row comes first.
        const Check checks[] = {
            {true, txtref->text().isEmpty(), " Référence obligatoire", txtref},
            {true, txtli1->text().isEmpty(), " Libellé obligatoire", txtli1},
            {tracked, Txttyp->text().isEmpty(), " Type F/N obligatoire", Txttyp},
            {tracked, Txthom->text().isEmpty(), " Homologation O/N obligatoire", Txthom},
            {tracked, txtste->text().isEmpty(), " Stérilisation O/N obligatoire", txtste},
            // A refused value stays in its box after the message of its rule: refused again here.
            {tracked, !one_of(Txttyp, {"F", "N"}), "Taper F / N  !!", Txttyp},
            {tracked, !one_of(Txthom, {"O", "N"}), "Taper O ou N !!", Txthom},
            {tracked, !one_of(txtste, {"O", "N"}), "Taper O ou N !!", txtste},
            {article, cat == 0 && txttip->text().isEmpty(), " TIPS obligatoire", txttip},
            {article, cat == 1 && txtlpp->text().isEmpty(), " LPP obligatoire", txtlpp},
            {article, txtfou->text().isEmpty(), " Fournisseur obligatoire", txtfou},
            {article, txtfam->text().isEmpty(), " Famille obligatoire", txtfam},
            {article, Txthom->text() == QLatin1String("O") && txtnho->text().isEmpty(),
             "N° Homologation/CE obligatoire", txtnho},
        };
        for (const Check& c : checks) {
            if (!c.applies || !c.fails) continue;
            ui::inform(QString::fromUtf8(c.message));
            c.focus->setFocus();
            return;
        }
        if (!check_numbers()) return;

        // 2. The price reference.
        Txttar->setText(Option7->checkedId() == 0 ? QStringLiteral("H") : QStringLiteral("T"));
        Frmmaj->hide();
        ui::busy_pointer();

        // 4.-5. The reference check.
        const QString ref = txtref->text();
        run_articles(QStringLiteral("select * from strarticle where art_ref = ?"), {ref});
        const bool found = !Rs1.eof();
        // Ends a refused validation the way a cancel does, so the entry is closed and not left
        // open for correction. It returns void, which lets callers write it as a single return
        // statement.
        auto refuse = [this](const QString& message) {
            ui::default_pointer();
            ui::inform(message);
            cmdannule_Click();
        };
        if (add_mode() && found) return refuse(QStringLiteral("Ce code existe déjà"));
        if (!add_mode() && !found) return refuse(QStringLiteral("Ce code n'existe pas"));

        // 6. A range complement of a multi-LPP article takes its codes and their prices.
        if (aig_dupli == 1 && txtlpp->text() == QLatin1String("MULTI")) {
            aig_dupli = 0;
            cmdfinlpp_Click();
        }
        // 7.-10. The prices, then the row with its stamps and, for several LPP codes, the
        // codes shown on the card, all in one transaction.
        calcul_prix();
        // Left empty unless the article has several LPP codes and its slots were loaded. Passing
        // nothing differs from passing five blank texts, which is what unloaded slots could give.
        std::optional<artges::LppCodes> lpp;
        if (cat == 2 && article && lpp_loaded) {
            artges::LppCodes codes;
            for (size_t i = 0; i < 5; ++i) codes[i] = txtlpp_slots[i]->text();
            lpp = codes;
        }
        artges::SaveOutcome outcome = artges::SaveOutcome::Saved;
        try {
            outcome = artges::save_article(Db1, add_mode() ? artges::SaveMode::Add : artges::SaveMode::Modify,
                                           card_values(), company(), gv().user_abr, QDate::currentDate(), lpp, &card_);
        } catch (const data::CardChanged& changed) {
            // Another desk saved it since it was shown: shown again as it is stored.
            ui::default_pointer();
            ui::inform(changed.text());
            run_articles(QStringLiteral("select * from strarticle where art_ref = ?"), {ref});
            // A removed article has nothing left to show, so the entry is cancelled; a changed one
            // is reopened from the fresh row through modif_fiche(), and the user's own changes are
            // not saved.
            if (changed.state() == data::LoadedCard::State::Removed || Rs1.eof()) {
                cmdannule_Click();
                return;
            }
            modif_fiche();
            return;
        }
        // Step 5 asked the same question earlier, but another desk can add or delete the reference
        // between that read and the save.
        if (outcome == artges::SaveOutcome::AlreadyExists) return refuse(QStringLiteral("Ce code existe déjà"));
        if (outcome == artges::SaveOutcome::NotFound) return refuse(QStringLiteral("Ce code n'existe pas"));
        run_articles(QStringLiteral("select * from strarticle where art_ref = ?"), {ref});
        ancref = ref;
        ui::default_pointer();
    } catch (const std::exception& e) {
        // Nothing was written: the entry stays open so that it can be corrected and retried.
        aig_dupli = duplicate;
        ui::default_pointer();
        Frmmaj->show();
        aff_erreur(e);
    }
}

}  // namespace kv::master
