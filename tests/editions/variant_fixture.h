#pragma once
// The company variants of the standard edition on the recording printer: a company of the
// variant's code and name, documents with sub-headers, and the variant windows opened as
// their callers open them.
#include "edition_fixture.h"
#include "editions/variant_profiles.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace kv::test {

class VariantFixture : public EditionFixture {
protected:
    VariantFixture(const QString& code, const QString& name) : EditionFixture(code, name) {}
    void SetUp() override {
        EditionFixture::SetUp();
        stub_caller_windows();
    }
    void TearDown() override { close_edition_windows(window); }
    // An invoice taking over two delivery notes: its header, the take-over rows F01 and F02 and
    // one line of each note (2 x 10.00 and 1 x 30.00 at code 2, 20 %).
    void invoiceWithNotes(const QString& file, const QString& no, QVariantMap more = {}) {
        document(file, edition_header(no, more),
                 {edition_line(no, 1, "A", 2, 10.00, "2", 20.0, {{"fac_nbl", "000501"}}),
                  edition_line(no, 2, "B", 1, 30.00, "2", 20.0, {{"fac_nbl", "000602"}})});
        subHeader(file, edition_header(no, {{"fac_lg", "F01"}, {"fac_blv", "000501"}, {"fac_datf", "02/03/2026"},
                                            {"fac_refc", "CDE-7"}, {"fac_trs", "COL"}, {"fac_btr", "B12"}}));
        subHeader(file, edition_header(no, {{"fac_lg", "F02"}, {"fac_blv", "000602"}, {"fac_datf", "05/03/2026"},
                                            {"fac_mon", "BTR"}}));
    }
    // A credit note: one line of -1 x 50.00.
    void creditNote(const QString& file, const QString& no) {
        document(file, edition_header(no, {{"fac_ht", -50.0}}), {edition_line(no, 1, "R", -1, 50.00)});
    }
    // A delivery note with its carrier and shipping note.
    void deliveryNote(const QString& no) {
        document("bonliv.mdb", edition_header(no, {{"fac_trs", "COL"}, {"fac_btr", "B77"}}),
                 {edition_line(no, 1, "A", 3, 10.00)});
    }
    template <typename W>
    W* open(const QString& kind, const QString& mode, const QString& deb = {}, const QString& fin = {}) {
        gv().typ_doc = kind;
        gv().typ_doc2 = kind;
        gv().mode_edt = mode;
        gv().num_deb = deb;
        gv().num_fin = fin;
        return show_edition<W>(window);
    }
    bool shown(const char* name) const { return find<QWidget>(window, QLatin1String(name))->isVisibleTo(window); }
    // A picture of the program folder.
    void picture(const QString& name) const {
        QImage img(300, 150, QImage::Format_RGB32);
        img.fill(Qt::darkBlue);
        img.save(inst.program() + QLatin1Char('/') + name, "BMP");
    }
    int count(const QString& text) const {
        int n = 0;
        for (const print::PrintOp& op : rec().ops()) n += op.kind == print::OpKind::Text && op.text == text;
        return n;
    }
    QPointer<QWidget> window;
};

}  // namespace kv::test
