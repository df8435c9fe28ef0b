#pragma once
// The delivery company with the print window of supplier orders and return notes, the
// printer dialog scripted.
#include "purchasing/QV_edtfou.h"
#include "tests/purchasing/deliveries_fixture.h"

#include "platform/print/print_dialog.h"

namespace kv::test::deliveries {

class SupplierPrintWindow : public DeliveryCompany {
protected:
    void TearDown() override {
        delete pw.data();
        DeliveryCompany::TearDown();
    }
    // The print window as an entry window opens it: on one number.
    purchasing::QV_edtfou* openOnNumber(const QString& kind, const QString& number) {
        gv().typ_doc = kind;
        gv().mode_edt = "EDT";
        gv().num_deb = gv().num_fin = number;
        return showPrintWindow();
    }
    // The print window as the menu opens it: the range is chosen in the window.
    purchasing::QV_edtfou* openOnRange(const QString& kind = "CDE") {
        gv().typ_doc = kind;
        gv().mode_edt = "RED";
        gv().num_deb = "000000";
        return showPrintWindow();
    }
    purchasing::QV_edtfou* showPrintWindow() {
        pw = new purchasing::QV_edtfou;
        pw->show();
        settle();
        return pw;
    }

    print::ScriptedPrintDialog dialog;
    QPointer<purchasing::QV_edtfou> pw;
};

}  // namespace kv::test::deliveries
