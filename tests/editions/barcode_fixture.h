#pragma once
// What the tests of the barcode editions share: a registered unit line with its reimbursement
// codes, the labels of those codes, and the symbols found among the recorded operations.
#include "edition_fixture.h"

#include <vector>

namespace kv::test {

// A registered unit line with its reimbursement codes.
inline QVariantMap barcode_unit(const QString& no, int lg, const QString& ref, const QString& imm, const QString& tip,
                                QVariantMap more = {}) {
    QVariantMap m{{"fac_imm", imm}, {"fac_tip", tip}, {"fac_typ", "L"}, {"fac_id1", "LOT" + imm},
                  {"fac_id2", "P1"}, {"fac_dpr", "2027/03"}, {"fac_li2", "Stérile"}};
    for (auto it = more.cbegin(); it != more.cend(); ++it) m[it.key()] = it.value();
    return edition_line(no, lg, ref, 1, 100.0, "2", 20.0, m);
}

// The labels of the three reimbursement codes the lines of the tests carry, alone in strlpp.
inline void barcode_lpp_labels(const db::Database& mondrel) {
    mondrel.execute("delete from strlpp");
    for (auto [code, label] : {std::pair{"3183410", "Prothèse totale de hanche, cotyle"},
                               {"3112345", "Vis d'ostéosynthèse"},
                               {"3155555", "Implant de reconstruction articulaire du genou pour reprise de prothèse"}})
        mondrel.execute("insert into strlpp (lpp_code, lpp_lib) values (?, ?)",
                        {QString::fromLatin1(code), QString::fromUtf8(label)});
}

// The first bar of each symbol drawn (on one page, or on all with 0): a new symbol starts on
// another row, or after a gap wider than the quiet zones.
inline std::vector<print::PrintOp> barcode_symbols(const print::Recording& rec, int page = 0) {
    std::vector<print::PrintOp> starts;
    double lastY = -1, lastX2 = -1;
    for (const print::PrintOp& op : rec.ops()) {
        if (op.kind != print::OpKind::FilledBox || (page && op.page != page)) continue;
        if (op.y != lastY || op.x - lastX2 > 200) starts.push_back(op);
        lastY = op.y;
        lastX2 = op.x2;
    }
    return starts;
}

// Half the pen of width 3 the page header leaves: the bars are drawn inside their edges.
inline constexpr double kBarcodePen = 3 * 1440.0 / 600 / 2;

}  // namespace kv::test
