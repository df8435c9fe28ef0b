#pragma once
// The barcode editions on the recording printer for a company of a given code: reimbursement
// codes with their labels, the factoring settings of company ZK, the symbols drawn, and the
// windows opened as their callers open them.
#include "edition_fixture.h"
#include "data/settings.h"
#include "editions/barcode_profiles.h"
#include "editions/factoring_notice.h"
#include "editions/variant_profiles.h"

#include <QPointer>
#include <QWidget>
#include <cmath>

namespace kv::test {

// A registered unit line with its reimbursement codes.
inline QVariantMap kstr_unit(const QString& no, int lg, const QString& ref, const QString& imm, const QString& tip,
                             QVariantMap more = {}) {
    QVariantMap m{{"fac_imm", imm}, {"fac_tip", tip}, {"fac_typ", "L"}, {"fac_id1", "LOT" + imm},
                  {"fac_id2", "P1"}, {"fac_dpr", "2027/03"}, {"fac_li2", "Stérile"}};
    for (auto it = more.cbegin(); it != more.cend(); ++it) m[it.key()] = it.value();
    return edition_line(no, lg, ref, 1, 100.0, "2", 20.0, m);
}

class KstrFixture : public EditionFixture {
protected:
    KstrFixture(const QString& code, const QString& name) : EditionFixture(code, name) {}
    void SetUp() override {
        EditionFixture::SetUp();
        mondrel.execute("delete from strlpp");
        for (auto [code, label] : {std::pair{"3183410", "Prothèse totale de hanche, cotyle"},
                                   {"3112345", "Vis d'ostéosynthèse"},
                                   {"3155555", "Implant de reconstruction articulaire du genou pour reprise de prothèse"}})
            mondrel.execute("insert into strlpp (lpp_code, lpp_lib) values (?, ?)",
                            {QString::fromLatin1(code), QString::fromUtf8(label)});
        const std::pair<const char*, const char*> settings[] = {
            {editions::kFactorAddressSetting, "12 rue des Arts 75002 PARIS"},
            {editions::kFactorPhoneSetting, "01 40 00 00 00"},
            {editions::kFactorAccountSetting, "30007  99999  00012345678  42"},
            {editions::kFactorBankSetting, "BANQUE DU NORD"},
            {editions::kIbanSetting, "FR76 3000 7999 9900 0123 4567 842"},
            {editions::kBicSetting, "NORDFRPP"}};
        for (const auto& [key, value] : settings)
            data::set_setting(inst.program(), QLatin1String(key), QString::fromUtf8(value));
        mondrel.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_zone) values "
                                       "('030003', 'CENTRE HOSPITALIER', '000')"));
        auto& r = WindowRegistry::instance();
        for (const char* name : {"QV_facges", "QV_expedition", "QV_gespose"})
            r.add(QLatin1String(name), [name] {
                auto* w = new QWidget;
                w->setObjectName(QLatin1String(name));
                return w;
            });
    }
    void TearDown() override {
        if (window) delete window.data();
        WindowRegistry::instance().closeAll();
        WindowRegistry::instance().clearFactories();
    }
    // The first bar of each symbol drawn: another row, or a gap wider than the quiet zones.
    std::vector<print::PrintOp> symbols(int page = 0) const {
        std::vector<print::PrintOp> starts;
        double lastY = -1, lastX2 = -1;
        for (const print::PrintOp& op : rec().ops()) {
            if (op.kind != print::OpKind::FilledBox || (page && op.page != page)) continue;
            if (op.y != lastY || op.x - lastX2 > 200) starts.push_back(op);
            lastY = op.y;
            lastX2 = op.x2;
        }
        return starts;
    }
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
        auto* w = new W;
        window = w;
        settle();
        return w;
    }
    QPointer<QWidget> window;
};

// Half the pen of width 3 the page header leaves: the bars are drawn inside their edges.
inline constexpr double kKstrPen = 3 * 1440.0 / 600 / 2;

}  // namespace kv::test
