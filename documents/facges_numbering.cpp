// The header checks of a client document, the number of a new one, and the header write:
// the move from the header tab to the lines, and the commit from the footer tab.
#include "documents/QV_facges.h"
#include "data/entries_in_progress.h"
#include "documents/line_footer.h"
#include "documents/line_commit.h"
#include "documents/pending_deliveries.h"
#include "documents/facges_header_rules.h"
#include "documents/validation_window.h"
#include "data/numbering.h"
#include "platform/ui/dates.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/desk_entry.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <optional>

namespace kv::documents {

// The abandonment of a header: "Opération abandonnée" has been said; the depot transfer in
// hand, if any, is over, and the window shows its list.
void QV_facges::abandon_header() {
    ui::default_pointer();
    pointeur_cmdtransfert = QStringLiteral("N");
    retour_liste();
}

bool QV_facges::refuse_impossible_date(ui::DateEdit* box, const QString& message) {
    if (box->isEmpty() || box->isValidDate()) return true;
    ui::default_pointer();
    if (!message.isEmpty()) ui::inform(message);
    box->setFocus(Qt::OtherFocusReason);
    return false;
}

void QV_facges::take_header_card(const HeaderWrite& w) const {
    const QVariant year =
        Db2.scalar(QStringLiteral("select fac_aa from %1 where rowid = ?").arg(w.headerTable), {header_row_});
    header_card_ = year.isValid()
                       ? document_header_card(Db2, w.kind, w.headerTable, txtno->text(), year.toString())
                       : data::LoadedCard();
}

void QV_facges::show_stored_header() {
    Option100_[0]->setChecked(true);
    Option100_Click();
    charge_document();
}

HeaderCheck QV_facges::controle_entete() {
    auto& g = gv();
    ui::busy_pointer();
    try {
        HeaderValues v = header_values();
        const QString rules = kind() ? kind()->rules : xtypdoc;
        const HeaderCheckResult check = check_header(v, rules, exit_depot(), g.droit_dep);
        if (check.outcome != CheckOutcome::Accepted) {
            ui::default_pointer();
            for (const QString& m : check.messages) ui::inform(m);
            if (check.outcome == CheckOutcome::RefusedOnDepot) return HeaderCheck::Stay;
            abandon_header();
            return HeaderCheck::Abandoned;
        }
        // An impossible date (31/02, 99/99/9999) is refused on its box before anything is taken
        // or written, in silence: the focus back in the box says it; the due date only counts
        // once the footer is shown.
        if (!refuse_impossible_date(Mskfdat, QString())) return HeaderCheck::Stay;
        if (Frame9->isVisible() && !refuse_impossible_date(Mskedat, QStringLiteral("Date d'échéance invalide")))
            return HeaderCheck::Stay;
        // Amounts typed in the footer are read as they are shown; a wrong one is said before
        // anything (a number included) is taken.
        QString amountError;
        const std::optional<FooterAmounts> amounts = footer_amounts(v, &amountError);
        if (!amounts) {
            ui::default_pointer();
            ui::inform(amountError);
            return HeaderCheck::Stay;
        }
        // The down payment within the total of the lines written, for one put back without
        // leaving its box.
        if (Db2.isOpen() && kind() && !txtno->text().isEmpty()) {
            const QString refusal =
                deposit_refusal(amounts->acpt, lines_total(Db2, txtno->text(), kind()->line_table, true));
            if (!refusal.isEmpty()) {
                ui::default_pointer();
                ui::inform(refusal);
                return HeaderCheck::Stay;
            }
        }

        const bool creating = nouveau_en_cours && !entete_ecrit;
        // The number of a new document is taken in the transaction that writes its header, so
        // that a refused or broken write gives it back; its counter is attached beforehand.
        std::optional<data::AttachedCounter> counter;
        if (creating) {
            // The client and the exit depot as they stand now, before a number is taken: a
            // refusal said when the box was left does not keep the entry from reaching here.
            if (!header_client_accepted(v.txtcde)) {
                ui::default_pointer();
                return HeaderCheck::Stay;
            }
            if (kind()->is("BTR") && !exit_depot_reachable()) {
                ui::default_pointer();
                refuse_depot(exit_depot());
                ui::inform(QStringLiteral("Création non effectuée"));
                abandon_header();
                return HeaderCheck::Abandoned;
            }
            counter.emplace(Db2, data::NumberRequest{g.chemin_data, kind()->numbering, document_year(v.Mskfdat),
                                                     g.droit_zone != QLatin1String("N") ? g.user_abr : QString()});
        } else if (!document_exists(Db2, v.txtno, kind()->header_table)) {
            ui::default_pointer();
            ui::inform(QStringLiteral("cette facture n'existe pas"));
            ui::inform(QStringLiteral("Opération abandonnée"));
            abandon_header();
            return HeaderCheck::Abandoned;
        }

        txtdatf = ui::date_sort_key(v.Mskfdat);
        // The tax territory as the client's card holds it now.
        if (const auto client = find_client(Db1, v.txtcde, QString())) {
            QString exp = QStringLiteral("N");
            const QVariant stored = client->value(QStringLiteral("clt_exp"));
            if (stored.isValid() && !stored.isNull()) exp = document_tax_territory(stored.toString());
            txtexp->setText(exp);
            v.txtexp = exp;
        }

        // The header write is the document commit's own work: its failures carry the commit's
        // tag, not the one of the checks.
        try {
            if (creating) creation_defaults(*this, v);
            HeaderWrite w = header_write();
            if (creating) {
                w.ht = 0;  // a new document has no line yet (the box may still show another's number)
                // The note a depot transfer moves on is marked in the same transaction as the new
                // note is written: one never exists without the other.
                const QString source = (kind()->is("BTR") && pointeur_cmdtransfert == QLatin1String("O"))
                                           ? txtno_bl_trs->text()
                                           : QString();
                // A note a live desk began meanwhile is moved on once its entry there is done.
                if (!source.isEmpty())
                    if (const auto held = entry_held_at_another_desk({data::entry_kinds::transferNote, source})) {
                        ui::default_pointer();
                        ui::inform(data::entry_held_text(*held) + QStringLiteral(" : il ne peut pas être transféré "
                                                                                 "tant que sa saisie n'y est pas terminée."));
                        ui::inform(QStringLiteral("Opération abandonnée"));
                        abandon_header();
                        return HeaderCheck::Abandoned;
                    }
                // The pending order or confirmation whose units the note takes over: a desk that
                // began typing it since the hand-off holds it until its entry there is done.
                if (hand_off_taken_ && !g.cre_auto.isEmpty() && g.num_orig.isEmpty() && !x_cde_clt.isEmpty() &&
                    (kind()->is("BTR") || kind()->is("LIV"))) {
                    const data::EntryKey pendingKey =
                        kind()->is("BTR") ? pending::confirmation_key(x_cde_clt, g.droit_zone != QLatin1String("N"))
                                          : pending::order_key(x_cde_clt);
                    if (const auto held = pending::held_hand_off(g.chemin_app, pendingKey)) {
                        ui::default_pointer();
                        ui::inform(*held);
                        ui::inform(QStringLiteral("Opération abandonnée"));
                        abandon_header();
                        return HeaderCheck::Abandoned;
                    }
                }
                NewHeader added;
                try {
                    added = add_numbered_document_header(Db2, Db1, v, w, source, *counter);
                } catch (const data::NumberingError& e) {
                    using Reason = data::NumberingError::Reason;
                    if (e.reason() != Reason::MissingCounter && e.reason() != Reason::OutOfBand) throw;
                    ui::default_pointer();
                    ui::inform(e.reason() == Reason::MissingCounter
                                   ? data::missing_counter_text(xtypdoc, document_year(v.Mskfdat))
                                   : e.text());
                    ui::inform(QStringLiteral("Opération abandonnée"));
                    abandon_header();
                    return HeaderCheck::Abandoned;
                }
                counter.reset();
                txtno->setText(added.number);
                v.txtno = added.number;
                if (added.duplicate) {
                    ui::default_pointer();
                    ui::inform(QStringLiteral("cette facture existe déjà"));
                    ui::inform(QStringLiteral("Opération abandonnée"));
                    abandon_header();
                    return HeaderCheck::Abandoned;
                }
                if (!source.isEmpty()) bt_txtno = source;
                entete_ecrit = true;
                nouveau_en_cours = false;
                document_cree = true;
                header_row_ = added.row;
                // Held at every other desk from its header on; a desk that cannot say so does not
                // start the document: its header goes again, its number given back.
                if (!record_entry(added.number)) {
                    bool attached = false;
                    (void)remove_document_without_lines(added.number, source, &attached);
                    entete_ecrit = false;
                    document_cree = false;
                    header_row_ = 0;
                    ui::inform(QStringLiteral("Opération abandonnée"));
                    abandon_header();
                    return HeaderCheck::Abandoned;
                }
                take_header_card(w);
            } else {
                // The header with what its changes carry into lines and units, and the zone moves of
                // a final commit: one transaction.
                rewrite_from_window(*this, v, w);
                // Committed: the header as this desk wrote it is the card from now on.
                take_header_card(w);
            }
            if (kind()->is("BTR")) {
                btr_depot_depart = w.exitDepot;
                Option1_[btr_depot_depart == QLatin1String("001") ? 2 : 1]->setChecked(true);
            }

            // The header of the document in hand, for the lines and the re-reading (which reads
            // it itself when it is all that follows).
            const bool completing = Frame9->isVisible() || (kind()->is("BTR") && selected_tab() == 2);
            if (valide_document || completing) {
                Data3.set(Db2, QStringLiteral("select * from %1 where fac_no = ?").arg(kind()->header_table),
                          {v.txtno});
                Data3.refresh();
                Rs3 = Data3.recordset;
            } else {
                Rs3 = {};  // the list's rows are no longer the document in hand: its number is the box's
            }
            if (valide_document) {
                valide_document();  // the end of the commit: final stage, take-overs, re-reading
            } else if (completing) {
                g.aig_ajout = 0;
                g.aig_modif = 0;
            } else {
                g.aig_modif = 0;
                ui::default_pointer();
                DBGrid4->show();
                relit_entete();
                Rs3 = Data3.recordset;
            }
        } catch (const data::CardChanged& e) {
            // Another desk changed the header since it was shown: nothing was written, and the
            // document is shown again as stored.
            ui::default_pointer();
            ui::inform(e.text());
            show_stored_header();
            return HeaderCheck::Abandoned;
        } catch (const DocumentGone& e) {
            // Its header row is no longer the one this entry opened: nothing was written.
            ui::default_pointer();
            ui::inform(e.text());
            abandon_header();
            return HeaderCheck::Abandoned;
        } catch (const std::exception& e) {
            header_error(QStringLiteral("err_valid:"), e);
            return HeaderCheck::Failed;
        }
        ui::default_pointer();
        return HeaderCheck::Accepted;
    } catch (const std::exception& e) {
        header_error(QStringLiteral("err_1:"), e);
        return HeaderCheck::Failed;
    }
}

}  // namespace kv::documents
