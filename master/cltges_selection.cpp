// The selection frame: its lists, and the client list built from the criteria.
#include "master/QV_cltges.h"

#include "platform/ui/datagrid.h"
#include "shell/QV_variable.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <vector>

namespace kv::master {

namespace {
// A value of the lists read forward, as a recordset's text() gives it.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A list as wide as its widest entry, as a list sized to its contents is, without measuring
// every one of thousands of entries at each opening (that measure was most of the window's
// opening time): entries are ranked by the sum of their characters' widths, the widest few
// measured exactly, and the width given in the list's own character unit, rounded up so that
// no entry is cut.
void fit_to_widest(QComboBox* combo, const QStringList& entries) {
    const QFontMetrics fm = combo->fontMetrics();
    QHash<QChar, int> advance;
    std::vector<std::pair<int, int>> ranked;  // estimated width, entry
    ranked.reserve(static_cast<std::size_t>(entries.size()));
    for (int i = 0; i < entries.size(); ++i) {
        int w = 0;
        for (const QChar ch : entries[i]) {
            auto it = advance.find(ch);
            if (it == advance.end()) it = advance.insert(ch, fm.horizontalAdvance(ch));
            w += it.value();
        }
        ranked.emplace_back(w, i);
    }
    constexpr std::size_t kMeasured = 32;
    const std::size_t n = std::min(kMeasured, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(n), ranked.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    int widest = 0;
    for (std::size_t k = 0; k < n; ++k)
        widest = std::max(widest, fm.horizontalAdvance(entries[ranked[k].second]));
    const int unit = std::max(1, fm.horizontalAdvance(QLatin1Char('X')));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(std::max(combo->minimumContentsLength(), (widest + unit - 1) / unit));
}
}  // namespace

void QV_cltges::showList(const QString& sql, const QVariantList& params) {
    Rs1 = Db1.openRecordset(sql, params);
    DBGrid1->bind(Rs1);
}

// The code lists only: the client list itself is filled once, by the selection that the load
// runs after every list is ready.
void QV_cltges::remplit_sel_codes() {
    for (QComboBox* c : {Combo10, Combo11}) {
        c->clear();
        c->addItem(QStringLiteral("999999 # Tous les clients"));
    }
    // The clients read once forward (a recordset's keys and pages cost more than this walk at
    // thousands of clients), and added to each list at once (one by one is slow too).
    QStringList entries;
    Db1.forEachRow(QStringLiteral("select clt_cod, clt_nom, clt_l5 from strclient order by clt_cod"), {},
                   [&](const QStringList&, const QVariantList& v) {
                       entries << text(v[0]) + QStringLiteral(" # ") + text(v[1]) + QStringLiteral(" - ") + text(v[2]);
                   });
    fit_to_widest(Combo10, entries);
    fit_to_widest(Combo11, entries);
    Combo10->addItems(entries);
    Combo11->addItems(entries);
    Combo10->setCurrentIndex(0);
    Combo11->setCurrentIndex(0);
}

void QV_cltges::remplit_sel_list(QComboBox* combo, const QString& first, const QString& letter) {
    combo->clear();
    QStringList items{first};
    Db1.forEachRow(QStringLiteral("select num_par, lib_par from strparam where cod_par = ? order by num_par"), {letter},
                   [&](const QStringList&, const QVariantList& v) { items << text(v[0]) + QStringLiteral(" # ") + text(v[1]); });
    combo->addItems(items);
    combo->setCurrentIndex(0);
}

void QV_cltges::remplit_sel_rem() {
    Combo60->clear();
    QStringList items{QStringLiteral("999 # Toutes les codes")};
    Db1.forEachRow(QStringLiteral("select rem_clt, rem_art, rem_rem from strparrem order by rem_clt, rowid"), {},
                   [&](const QStringList&, const QVariantList& v) {
                       const QVariant& rem = v[2];
                       items << text(v[0]) + QStringLiteral(" # ") + text(v[1]) + QStringLiteral(" # ") +
                                    (rem.isNull() ? QString()
                                                  : QString::number(rem.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')));
                   });
    Combo60->addItems(items);
    Combo60->setCurrentIndex(0);
}

void QV_cltges::remplit_sel_zone() {
    remplit_sel_list(Combo70, QStringLiteral("999 # Toutes les zones"), QStringLiteral("Z"));
    const QString own = gv().zone_profil;
    for (int i = 1; i < Combo70->count(); ++i) {
        if (selection_code_part(Combo70->itemText(i)) == own) {
            Combo70->setCurrentIndex(i);
            return;
        }
    }
}

void QV_cltges::selection_clients() {
    if (selecting_ || !Db1.isOpen()) return;
    selecting_ = true;
    try {
        const QString trimmed = selnom->text().trimmed();
        if (!trimmed.isEmpty() && trimmed != selnom->text()) {
            // The trimmed text goes back into the box without running the selection twice.
            const QSignalBlocker block(selnom);
            selnom->setText(trimmed);
        }
        ClientCriteria c;
        c.codeFromBox = selcodd->text();
        c.codeFromList = Combo10->currentText();
        c.codeToBox = selcodf->text();
        c.codeToList = Combo11->currentText();
        if (!c.codeFromBox.isEmpty()) Combo10->setCurrentIndex(0);
        if (!c.codeToBox.isEmpty()) Combo11->setCurrentIndex(0);
        c.family = Combo30->currentText();
        c.depot = Combo40->currentText();
        c.representative = Combo50->currentText();
        c.discount = Combo60->currentText();
        c.zone = Combo70->currentText();
        c.name = trimmed;
        c.byCode = Option3_0->isChecked();
        c.companyCode = gv().cod_ste;
        c.zoneProfile = gv().zone_profil;
        req_clt = build_client_selection(c);
        req_edition = req_clt.ordered();
        req_edition_params = req_clt.params;
        showList(req_edition, req_clt.params);
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
    selecting_ = false;
}

}  // namespace kv::master
