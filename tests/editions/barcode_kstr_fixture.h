#pragma once
// The barcode editions on the recording printer for a company of a given code: reimbursement
// codes with their labels, the factoring settings of company ZK, the symbols drawn, and the
// windows opened as their callers open them.
#include "barcode_fixture.h"
#include "editions/barcode_profiles.h"
#include "editions/variant_profiles.h"

#include <QPointer>
#include <QWidget>
#include <cmath>

namespace kv::test {

class KstrFixture : public EditionFixture {
protected:
    KstrFixture(const QString& code, const QString& name) : EditionFixture(code, name) {}
    void SetUp() override {
        EditionFixture::SetUp();
        barcode_lpp_labels(mondrel);
        set_factoring_settings(inst.program());
        mondrel.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_zone) values "
                                       "('030003', 'CENTRE HOSPITALIER', '000')"));
        stub_caller_windows();
    }
    void TearDown() override { close_edition_windows(window); }
    // The first bar of each symbol drawn: another row, or a gap wider than the quiet zones.
    std::vector<print::PrintOp> symbols(int page = 0) const { return barcode_symbols(rec(), page); }
    bool drawn(print::OpKind kind, double x, double y, double x2, double y2, int page = 0) const {
        for (const print::PrintOp& op : rec().ops())
            if (op.kind == kind && op.x == x && op.y == y && op.x2 == x2 && op.y2 == y2 && (page == 0 || op.page == page))
                return true;
        return false;
    }
    const print::PrintOp* text(const QString& t) const { return rec().findText(t, 0); }
    template <typename W>
    W* open(const QString& kind, const QString& mode, const QString& no) {
        gv().typ_doc = kind;
        gv().mode_edt = mode;
        gv().num_deb = no;
        gv().num_fin = no;
        return show_edition<W>(window);
    }
    QPointer<QWidget> window;
};

}  // namespace kv::test
