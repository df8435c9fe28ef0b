// The demonstration company's client documents: every kind listed, numbered by its counter,
// consistent with its lines, and opened in the window.
#include "master/QV_artges.h"
#include "master/cltges_records.h"
#include "master/fouges_records.h"
#include "reference/QV_param.h"
#include "reference/QV_parlpp.h"
#include "reference/QV_parrgt.h"
#include "reference/fixed_tables.h"
#include "tests/documents/facges_fixture.h"

#include <QDate>

using kv::gv;
using kv::test::FacgesFixture;
using kv::test::find;

namespace {

class FacgesDemo : public FacgesFixture {
protected:
    void SetUp() override {
        FacgesFixture::SetUp();
        const auto& p = inst->paths();
        kv::reference::fill_demo_param(p);
        kv::reference::fill_demo_fixed(p);
        kv::reference::fill_demo_parrgt(p);
        kv::reference::fill_demo_lpp(p);
        kv::master::fill_demo_suppliers(p);
        kv::master::fill_demo_clients(p);
        kv::master::fill_demo_articles(p);
        kv::documents::fill_demo_documents(p);
    }
};

TEST_F(FacgesDemo, EveryKindHasDocumentsThatOpen) {
    const QString year = QString::number(QDate::currentDate().year());
    const struct {
        const char* kind;
        int documents;
    } kinds[] = {{"DEV", 5}, {"CDE", 2}, {"BTR", 2}, {"LIV", 3}, {"FAC", 6}, {"BTH", 1}, {"LIH", 2}, {"FAH", 2}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        open(k.kind);
        EXPECT_EQ(list()->rowCountShown(), k.documents);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
        // The highest number first; each header's totals are those of its lines.
        const QString no = listed().first();
        const QString file = w->kind()->file;
        const double lines = inst->open(file)
                                 .scalar("select coalesce(sum(fac_ht), 0) from strfacl where fac_no = ? and fac_lg <> '000'", {no})
                                 .toDouble();
        EXPECT_NEAR(list()->valueAt(0, "fac_ht").toDouble(), lines, 0.005);
        activate(no);
        EXPECT_TRUE(shown("Frame100"));
        EXPECT_EQ(text("txtno"), no);
        EXPECT_FALSE(text("txtnom").isEmpty());
        delete w.data();
        messages->clear();
    }
    // The numbered kinds took their numbers from this year's counters.
    EXPECT_EQ(inst->open("numerotation_fac.mdb").scalar("select doc_num from strnumero where doc_typ = 'FAC' and doc_aa = ?", {year}).toString(),
              "000006");
    EXPECT_EQ(count("vente.mdb", "select count(*) from strfacl where fac_qte < 0"), 1);  // the credit note
}

}  // namespace
