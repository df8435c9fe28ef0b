// The coded-list pickers of the client card: each shows the entry of the code in its box, and
// copies the code of an entry into the box when the operator picks one. Moving through a
// picker without choosing writes nothing.
#include "master/QV_cltges.h"
#include "data/coded_lists.h"

#include <QComboBox>
#include <QLineEdit>

namespace kv::master {

namespace {

const QString kNone = QStringLiteral("000 # Non défini");

// The code part of an entry: the text before the blank that precedes its first "#".
QString entry_code(const QString& entry) {
    const int hash = entry.indexOf(QLatin1Char('#'));
    return hash < 1 ? QString() : entry.left(hash - 1);
}

QString entry_text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// "code # label" of each row of a two-column query, read once forward: the lists are read
// whole at every opening of the window.
QStringList entries_of(const db::Database& d, const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    d.forEachRow(sql, params, [&](const QStringList&, const QVariantList& v) {
        out << entry_text(v[0]) + QStringLiteral(" # ") + entry_text(v[1]);
    });
    return out;
}

QStringList param_entries(const db::Database& d, const QString& letter) {
    return entries_of(d, QStringLiteral("select num_par, lib_par from strparam where cod_par = ? order by num_par"), {letter});
}

QString discount_text(const QVariant& v) {
    return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

void QV_cltges::fill(Picker& p, const QStringList& entries, double& counter) {
    p.combo->clear();
    counter = 0;
    QStringList items;
    if (p.none) items << kNone;
    items << entries;
    if (!p.unknown.isEmpty()) items << p.unknown;
    p.combo->addItems(items);
    counter = items.size();
    p.combo->setCurrentIndex(p.combo->count() > 0 ? 0 : -1);
}

void QV_cltges::remplit_rglt() {
    fill(pRglt_, entries_of(Db1, QStringLiteral("select cde_rglt, lib_rglt from strparrgt order by cde_rglt")), nbre_combo2);
}
void QV_cltges::remplit_fam() { fill(pFam_, param_entries(Db1, QStringLiteral("C")), nbre_combo3); }
void QV_cltges::remplit_dep() { fill(pDep_, param_entries(Db1, QStringLiteral("D")), nbre_combo4); }
void QV_cltges::remplit_rep() { fill(pRep_, param_entries(Db1, QStringLiteral("R")), nbre_combo5); }
void QV_cltges::remplit_rem() {
    QStringList entries;
    Db1.forEachRow(QStringLiteral("select rem_clt, rem_art, rem_rem from strparrem order by rem_clt, rowid"), {},
                   [&](const QStringList&, const QVariantList& v) {
                       entries << entry_text(v[0]) + QStringLiteral(" # ") + entry_text(v[1]) + QStringLiteral(" # ") +
                                      discount_text(v[2]);
                   });
    fill(pRem_, entries, nbre_combo6);
}
void QV_cltges::remplit_zone() { fill(pZone_, param_entries(Db1, QStringLiteral("Z")), nbre_combo7); }

void QV_cltges::remplit_listes() {
    remplit_rglt();
    remplit_fam();
    remplit_dep();
    remplit_rep();
    remplit_rem();
    remplit_zone();
}

// A code unknown to its table shows the picker's "Inconnu" entry (the first entry for the
// discount; no entry at all for the zone, which has no "Inconnu" entry); otherwise the first
// entry of the code, compared exactly. No entry of the code: the picker shows nothing.
void QV_cltges::position(Picker& p, bool known) {
    const QString code = p.box->text();
    if (!known && !(p.none && code == QLatin1String("000"))) {
        if (!p.unknown.isEmpty()) p.combo->setCurrentIndex(p.combo->count() - 1);
        else if (&p == &pRem_) p.combo->setCurrentIndex(p.combo->count() > 0 ? 0 : -1);
        else p.combo->setCurrentIndex(-1);
        return;
    }
    for (int i = 0; i < p.combo->count(); ++i) {
        const QString entry = p.combo->itemText(i);
        if (!entry.contains(QLatin1Char('#'))) continue;
        if (entry_code(entry) == code) {
            p.combo->setCurrentIndex(i);
            return;
        }
    }
    p.combo->setCurrentIndex(-1);  // never the entry of the card shown before
}

void QV_cltges::cherche_rglt() {
    position(pRglt_, Db1.scalar(QStringLiteral("select count(*) from strparrgt where cde_rglt = ?"),
                                {Txtrglt->text()}).toInt() > 0);
}
void QV_cltges::cherche_fam() { position(pFam_, data::list_holds(Db1, QStringLiteral("C"), Txtcdf->text())); }
void QV_cltges::cherche_dep() { position(pDep_, data::list_holds(Db1, QStringLiteral("D"), Txtcdsf->text())); }
void QV_cltges::cherche_rep() { position(pRep_, data::list_holds(Db1, QStringLiteral("R"), Txtrep->text())); }
void QV_cltges::cherche_rem() {
    position(pRem_, Db1.scalar(QStringLiteral("select count(*) from strparrem where rem_clt = ?"),
                               {Txtcrem->text()}).toInt() > 0);
}
void QV_cltges::cherche_zone() { position(pZone_, data::list_holds(Db1, QStringLiteral("Z"), txtzone->text())); }

void QV_cltges::cherche_all() {
    cherche_rglt();
    cherche_fam();
    cherche_dep();
    cherche_rep();
    cherche_rem();
    cherche_zone();
}

// A pick: the "Inconnu" entry copies nothing; any other entry gives its first characters.
void QV_cltges::pick(Picker& p) {
    const QString shown = p.combo->currentText();
    if (shown.isEmpty() || (!p.unknown.isEmpty() && shown == p.unknown)) return;
    p.box->setText(shown.left(p.width));
}

}  // namespace kv::master
