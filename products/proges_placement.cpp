/*
 * Carries out the card's writes on strproduit and runs its "&Pose" and "&Supprimer" buttons. Each
 * write first finds the unit through read_unit, by century and number, and then works on the rowid
 * it got back. A missing unit or an unsuitable state comes back as a WriteResult, while database
 * errors travel as exceptions up to the button handlers, which show them through kv::aff_erreur.
 */
#include "products/proges_placement.h"

#include "data/installation.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "products/QV_proges.h"
#include "products/proges_display.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>

namespace kv::products {

namespace {

struct Stored {
    // Stays at -1 when no row has the key; the writes test for a negative value.
    qint64 rowid = -1;
    QString state, ref;
};

// If two rows carried the same key, the one with the lowest rowid would be taken, and the writes
// by rowid would leave the other untouched.
Stored read_unit(const db::Database& db, const UnitKey& key) {
    Stored s;
    auto rs = db.openRecordset(
        QStringLiteral("select rowid as rid, tes_vte, ref_art from strproduit "
                       "where pro_ann = ? and imm_art = ? order by rowid limit 1"),
        {key.century, key.number});
    if (rs.eof()) return s;
    s.rowid = rs.value(QStringLiteral("rid")).toLongLong();
    s.state = rs.text(QStringLiteral("tes_vte"));
    s.ref = rs.text(QStringLiteral("ref_art"));
    return s;
}

}  // namespace

data::LoadedCard unit_card(const db::Recordset& row) {
    data::LoadedCard card(data::CardName::feminine(
        QStringLiteral("L'immatriculation ") + row.text(QStringLiteral("pro_ann")) + row.text(QStringLiteral("imm_art"))));
    // tes_vte is not written by save_unit_changes but is listed so that a sale made meanwhile
    // counts as a change. A column added to that update must be added here too, or a change to it
    // at another desk would go unnoticed.
    return card.add(row, QStringLiteral("strproduit"), {QStringLiteral("pro_ann"), QStringLiteral("imm_art")},
                    {QStringLiteral("tes_vte"), QStringLiteral("num_liv"), QStringLiteral("num_cde"), QStringLiteral("dat_cde"),
                     QStringLiteral("fou_cde"), QStringLiteral("pro_pac"), QStringLiteral("lot_art"), QStringLiteral("num_ste"),
                     QStringLiteral("dat_ste"), QStringLiteral("dat_per")});
}

WriteResult save_unit_changes(const db::Database& db, const UnitKey& key, const UnitChanges& c,
                              const data::LoadedCard* shown) {
    const Stored s = read_unit(db, key);
    if (s.rowid < 0) return WriteResult::NotFound;
    QString sql = QStringLiteral(
        "update strproduit set num_liv = ?, num_cde = ?, dat_cde = ?, fou_cde = ?, pro_pac = ?, "
        "lot_art = ?");
    // The values follow the order of the question marks: six here, three more for the
    // sterilisation, and the rowid last.
    QVariantList params = {c.deliveryNote, c.order, c.orderDate, c.orderSupplier,
                           c.purchasePrice, c.lot.toUpper()};
    // Without the flag the three columns are left out of the statement, so their stored values
    // survive instead of being overwritten with blanks.
    if (c.sterilisation) {
        sql += QStringLiteral(", num_ste = ?, dat_ste = ?, dat_per = ?");
        params << c.sterilNumber.toUpper() << month_to_store(c.sterilMonth)
               << month_to_store(c.expiryMonth);
    }
    sql += QStringLiteral(" where rowid = ?");
    params << s.rowid;
    // The state is not tested in this function: a sold unit is caught through the card passed in
    // shown. With a null shown the update runs without any comparison.
    if (shown) data::write_over_read(db, *shown, 1, [&] { return db.execute(sql, params); });
    else db.execute(sql, params);
    return WriteResult::Done;
}

WriteResult save_placement(const db::Database& db, const UnitKey& key, const QString& patient,
                           const QString& client, const QString& date) {
    const Stored s = read_unit(db, key);
    if (s.rowid < 0) return WriteResult::NotFound;
    if (s.state != QLatin1String("O")) return WriteResult::WrongState;
    db.execute(QStringLiteral("update strproduit set reg_pat = ?, reg_clt = ?, reg_dat = ? "
                              "where rowid = ?"),
               {patient, client, date, s.rowid});
    return WriteResult::Done;
}

WriteResult delete_unit(const db::Database& db, const UnitKey& key) {
    db.beginTrans();
    try {
        // The state is read after the transaction has begun, so the test, the stock count and the
        // deletion belong to one unit of work.
        const Stored s = read_unit(db, key);
        if (s.rowid < 0 || s.state != QLatin1String("N")) {
            db.rollback();
            return s.rowid < 0 ? WriteResult::NotFound : WriteResult::WrongState;
        }
        // A count of 5 becomes 4. A null count is taken as 0 and becomes -1, since null minus one
        // would stay null. When no article has the reference, no row is updated and the unit is
        // still deleted.
        db.execute(QStringLiteral(
                       "update strarticle set art_stk = coalesce(art_stk, 0) - 1 where rowid = "
                       "(select rowid from strarticle where art_ref = ? order by rowid limit 1)"),
                   {s.ref});
        db.execute(QStringLiteral("delete from strproduit where rowid = ?"), {s.rowid});
        db.commitTrans();
    } catch (...) {
        db.rollback();
        // The exception goes on after the rollback, so the window can show it and the caller never
        // takes a failed deletion for a done one.
        throw;
    }
    return WriteResult::Done;
}

void fill_demo_proges(const kv::data::InstallationPaths& paths) {
    const db::Database db =
        db::Database::open(QDir(paths.data).filePath(QStringLiteral("mondrel.mdb")));
    // Sold units with no placement yet: the clinic that invoiced them placed them.
    static const char* patients[] = {"M. LEFEBVRE Jean", "Mme GARNIER Sophie",
                                     "M. MOREAU Paul", "Mme LAMBERT Claire"};
    // Units that already have a patient are left out, so a second run does not overwrite the
    // placements of the first.
    auto sold = db.openRecordset(QStringLiteral(
        "select pro_ann, imm_art, clt_vte, dat_vte from strproduit where tes_vte = 'O' "
        "and coalesce(num_dep, '') <> 'XXX' and coalesce(reg_pat, '') = '' "
        "order by pro_ann, imm_art limit 4"));
    int i = 0;
    for (; !sold.eof(); sold.moveNext(), ++i) {
        const UnitKey key{sold.text(QStringLiteral("pro_ann")), sold.text(QStringLiteral("imm_art"))};
        const QString date = sold.text(QStringLiteral("dat_vte"));
        save_placement(db, key, QString::fromUtf8(patients[i % 4]),
                       sold.text(QStringLiteral("clt_vte")),
                       date.size() == 10 ? date : QStringLiteral("__/__/____"));
    }
}

}  // namespace kv::products

// The window's placement and deletion buttons.

namespace kv::products {

// "&Pose": only a sold unit takes a placement; the card's "&Valider" records it.
void QV_proges::cmdpose_Click() {
    try {
        if (!Rs2.isOpen() || Rs2.eof() || Rs2.bof()) return;
        reopenOnCurrentNumber();
        // The unit is read again before its state is tested, and it may no longer be there.
        if (Rs2.eof()) return;
        auto& g = kv::gv();
        // Both modes are cleared before the card is displayed; change mode is set further down,
        // once the unit is known to be sold.
        g.aig_ajout_pro = 0;
        g.aig_modif_pro = 0;
        affiche_produit();
        if (Rs2.text(QStringLiteral("tes_vte")) != QLatin1String("O")) {
            kv::ui::inform(QStringLiteral("Impossible..cette immatriculation n'est pas vendue"));
            cmdAnnule_Click();
            return;
        }
        g.aig_modif_pro = -1;
        // Marks this change as a placement, as opposed to an ordinary change of the unit, which
        // uses the same mode flag.
        placement_ = true;
        box("txtregpat")->show();
        box("Txtregclt")->show();
        Mskregdat->show();
        Frmopt->hide();
        Frmmaj->show();
        box("txtregpat")->setFocus();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

// "&Supprimer": a unit in stock leaves the product file and its article's stock count.
void QV_proges::CmdSupprime_Click() {
    try {
        if (!Rs2.isOpen() || Rs2.eof() || Rs2.bof()) return;
        if (!kv::ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer cette fiche ? "))) {
            cmdAnnule_Click();
            return;
        }
        if (Rs2.text(QStringLiteral("tes_vte")) != QLatin1String("N")) {
            kv::ui::inform(QStringLiteral("impossible de supprimer cette immatriculation"));
            return;
        }
        // The key is taken before the selection is reopened, because Rs2 may then have no current
        // row, as the test below allows for.
        const UnitKey key{Rs2.text(QStringLiteral("pro_ann")), Rs2.text(QStringLiteral("imm_art"))};
        reopenOnCurrentNumber();
        Rs1 = Db1.openRecordset(QStringLiteral("select * from strarticle where art_ref = ? order by art_ref"),
                                {Rs2.eof() ? QString() : Rs2.text(QStringLiteral("ref_art"))});
        DBGrid1->bind(Rs1);
        // The state is read again inside the deletion: a unit sold meanwhile on another
        // workstation is refused like a sold unit on the card.
        if (delete_unit(Db1, key) == WriteResult::WrongState) {
            kv::ui::inform(QStringLiteral("impossible de supprimer cette immatriculation"));
            return;
        }
        // NotFound also arrives here: the unit is gone either way, and the card is reloaded from
        // its number as after a deletion.
        ancimm = key.text();
        cmdAnnule_Click();
    } catch (const std::exception& e) {
        kv::aff_erreur(e);
    }
}

}  // namespace kv::products
