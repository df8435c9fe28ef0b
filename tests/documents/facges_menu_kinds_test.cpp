// The client-documents window opened from the menu while it is loaded: each entry shows its
// own kind, whatever the window showed before (its list, a document read-only, or nothing while
// an edition hides it), and a document in hand keeps the window until it is ended.
#include "documents/QV_facges.h"
#include "documents/facges_lines.h"
#include "documents/line_commit.h"
#include "documents/validation_window.h"
#include "shell/menu_dispatch.h"
#include "shell/window_registry.h"
#include "tests/documents/header_fixture.h"

#include <QLabel>
#include <QRadioButton>

namespace kv::test::header {
namespace {

class FacgesMenuKinds : public HeaderFixture {
protected:
    FacgesMenuKinds() {
        auto& registry = WindowRegistry::instance();
        registry.add(QStringLiteral("QV_facges"), [] {
            return documents::with_validation(documents::with_line_entry(documents::create_facges()));
        });
        // The edition of a print hand-off hides the documents window while it runs, as the
        // editions do.
        for (const char* edition : {"QV_docedt", "QV_docedtKstr", "QV_docbarreKstr"})
            registry.add(QString::fromLatin1(edition), [] {
                if (QWidget* documents = WindowRegistry::instance().loaded(QStringLiteral("QV_facges")))
                    documents->hide();
                auto* e = new QWidget;
                e->setObjectName(QStringLiteral("edition"));
                return e;
            });
        counter("LIV", this_year(), QString(), "000005");
        counter("FAC", this_year(), QString(), "000011");
    }
    ~FacgesMenuKinds() override {
        WindowRegistry::instance().closeAll();
        WindowRegistry::instance().clearFactories();
        settle();
    }
    QV_facges* menu(const char* entry) {
        shell::dispatch_menu_entry(QString::fromLatin1(entry), nullptr);
        settle();
        w = qobject_cast<QV_facges*>(WindowRegistry::instance().loaded(QStringLiteral("QV_facges")));
        return w.data();
    }
    QString caption() { return find<QLabel>(w, QStringLiteral("lblDBGrid3"))->text(); }
    // A document written through the window: a new one of the kind shown, its header moved to
    // the lines.
    QString writeDocument(const QString& clientCode) {
        startDocument(clientCode);
        toLines();
        return text("txtno");
    }
    // The invoice in hand given a line through the line commit, then committed from its footer
    // as the operator closes it: its print hand-off follows.
    void commitWithALine(const QString& number) {
        documents::DocumentHeader h;
        h.kind = QStringLiteral("FAC");
        h.docNo = number;
        h.docDate = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        h.client = QStringLiteral("000001");
        h.depot = QStringLiteral("001");
        documents::LineEntry e;
        e.ref = QStringLiteral("GEN-ROT-35");
        e.aig = QStringLiteral("N");
        e.qtel = QStringLiteral("1");
        e.px = e.pv = e.ht = QStringLiteral("10");
        documents::add_untracked_line(kindDb(QStringLiteral("FAC")), h, 1, e);
        click(w, QStringLiteral("Option100_2"));
        settle();
        w->close();
        settle();
    }
};

// The menu's five document kinds in turn, each with the window loaded by the one before.
TEST_F(FacgesMenuKinds, EachEntryShowsItsKindWithTheWindowLoaded) {
    ScriptedMessages msgs;
    const struct {
        const char* entry;
        const char* kind;
    } entries[] = {
        {"mnu_vte_fac_ges", "FAC"}, {"mnu_vte_liv_ges", "LIV"}, {"mnu_vte_pro_ges", "DEV"},
        {"mnu_vte_cde_ges", "CDE"}, {"mnu_vte_btr_ges", "BTR"}, {"mnu_vte_fac_ges", "FAC"},
    };
    QPointer<QV_facges> first;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        ASSERT_NE(menu(e.entry), nullptr);
        if (!first) first = w;
        EXPECT_EQ(w.data(), first.data());  // one window, loaded once
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->xtypdoc, QLatin1String(e.kind));
        EXPECT_EQ(caption(), documents::doc_kind(QLatin1String(e.kind))->caption);
        EXPECT_EQ(find<QComboBox>(w, QStringLiteral("Combo10"))->currentIndex(),
                  documents::doc_kind(QLatin1String(e.kind))->entry);
    }
    EXPECT_EQ(msgs.texts(), QStringList());
}

// "Gestion des bons de livraison" after the invoices: the new document is a delivery note,
// numbered by the delivery notes' counter and written in their file; after an invoice's print
// hand-off (the window hidden by the edition) the same.
TEST_F(FacgesMenuKinds, ADocumentMadeAfterTheEntryIsOfTheEntrysKind) {
    ScriptedMessages msgs;
    menu("mnu_vte_fac_ges");
    menu("mnu_vte_liv_ges");
    EXPECT_EQ(writeDocument(QStringLiteral("000002")), "000006");
    EXPECT_EQ(headerField("LIV", "000006", "fac_clt").toString(), "000002");
    EXPECT_EQ(counterValue("FAC", this_year()), "000011");
    EXPECT_EQ(headers("FAC"), 0);
}

TEST_F(FacgesMenuKinds, AfterAnInvoicesPrintHandOffTheEntryShowsItsKind) {
    ScriptedMessages msgs;
    menu("mnu_vte_fac_ges");
    ASSERT_EQ(writeDocument(QStringLiteral("000001")), "000012");
    commitWithALine(QStringLiteral("000012"));
    ASSERT_NE(WindowRegistry::instance().loaded(QStringLiteral("QV_docedtKstr")), nullptr)
        << msgs.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(w.isNull());
    EXPECT_FALSE(w->isVisible());  // hidden by its edition, still loaded
    menu("mnu_vte_liv_ges");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(caption(), "Les Bons de Livraison");
    EXPECT_EQ(writeDocument(QStringLiteral("000002")), "000006");
    EXPECT_EQ(headerField("LIV", "000006", "fac_clt").toString(), "000002");
    EXPECT_EQ(headers("FAC"), 1);
    EXPECT_EQ(counterValue("FAC", this_year()), "000012");
}

// A document in hand keeps the window on its kind: the entry of another kind is refused with
// the document named, and nothing of the entry is changed; the entry of its own kind shows it.
TEST_F(FacgesMenuKinds, ADocumentInHandRefusesAnotherKindByName) {
    ScriptedMessages msgs;
    menu("mnu_vte_fac_ges");
    startDocument(QStringLiteral("000001"));
    msgs.clear();
    menu("mnu_vte_liv_ges");
    EXPECT_EQ(msgs.texts(), QStringList{"Saisie en cours : facture en cours de création. Terminez ou abandonnez ce "
                                        "document avant d'ouvrir « Les Bons de Livraison »."});
    EXPECT_EQ(w->xtypdoc, "FAC");
    EXPECT_EQ(gv().typ_doc, "FAC");
    EXPECT_EQ(text("txtcde"), "000001");

    toLines();
    ASSERT_EQ(text("txtno"), "000012");
    msgs.clear();
    menu("mnu_vte_cde_ges");
    EXPECT_EQ(msgs.texts(), QStringList{"Saisie en cours : facture 000012. Terminez ou abandonnez ce document avant "
                                        "d'ouvrir « Les Commandes Clients »."});
    EXPECT_EQ(w->xtypdoc, "FAC");
    msgs.clear();
    menu("mnu_vte_fac_ges");
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_TRUE(find<QWidget>(w, QStringLiteral("Frame100"))->isVisible());
    EXPECT_EQ(text("txtno"), "000012");
    EXPECT_EQ(headers("LIV"), 0);
    EXPECT_EQ(headers("CDE"), 0);
}

}  // namespace
}  // namespace kv::test::header
