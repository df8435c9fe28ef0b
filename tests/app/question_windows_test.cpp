// The small question windows of the print runs, answered with Return as in any dialog: a
// range of documents validated from its last box, a number of copies printed from its box.
// Each window is the real one, on the demo, signed in as the operator is.
#include "app/windows.h"
#include "confirmations/QV_docpose.h"
#include "editions/QV_docedt.h"
#include "platform/print/print_dialog.h"
#include "purchasing/QV_edtfou.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/app/demo_suite.h"
#include "tests/support/support.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

using namespace kv::test;

namespace {

// Puts each print question through one shared loop: the openers fill the global context, build or
// fetch the window and show it, then the loop types the boxes, presses Return and checks what
// followed. Copies questions must print to a scripted PDF file and close their window; range
// questions must stay open, move on to the copies step and leave the padded number in the global
// context. Because that context is shared by all the questions, an opener sets its values before
// its window is constructed.
class QuestionWindows : public DemoSuite {};

struct Question {
    const char* what;
    std::function<QWidget*()> open;        // the window, shown, on its question
    std::vector<std::pair<const char*, QString>> typed;  // boxes typed before Return
    const char* box;                       // the box Return is pressed in
    const char* button;                    // the validating button, drawn as the default one
    // After Return: the range leads to the copies (Cmdok shown), the copies print to the PDF
    // file and close the window.
    bool prints;
    // Left empty for a range question, which never gets as far as a PDF.
    QString printed;                       // the number the PDF shows
};

// Returns the base pointer so that the result fits Question::open whatever the window class. It
// takes no ownership: a window that does not close itself is deleted by the loop.
template <typename W>
QWidget* shown(W* w) {
    w->show();
    settle();
    return w;
}

TEST_F(QuestionWindows, ReturnPressesTheValidatingButton) {
    kv::app::register_windows();
    reset_context();
    ScriptedMessages messages;
    kv::shell::QV_menu menu(folder_);
    sign_in_at(&menu, "admin", "adm2026");
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
    auto& g = kv::gv();
    const QString invoice =
        open("vente.mdb").scalar("select min(fac_no) from strface where fac_lg = 'ENT' and fac_ht > 0").toString();
    const QString order = open("cdefou.mdb").scalar("select min(fac_no) from strcdee").toString();
    const QString confirmation = open("cdekstr.mdb").scalar("select min(fac_no) from strcdee").toString();
    const QString year = open("cdekstr.mdb").scalar("select min(fac_aa) from strcdee").toString();
    // The SQL min over no row is null, which reads as an empty string, so these checks stop the
    // test before a question is built on a missing document.
    ASSERT_FALSE(invoice.isEmpty());
    ASSERT_FALSE(order.isEmpty());
    ASSERT_FALSE(confirmation.isEmpty());

    // An equal first and last number makes a run of one document; an empty one, as the reprint
    // passes, leaves the range to be typed. Clearing num_orig keeps a value from an earlier
    // question out of this one.
    auto edition = [&g](const QString& mode, const QString& number) {
        g.typ_doc = g.typ_doc2 = QStringLiteral("FAC");
        g.mode_edt = mode;
        g.num_deb = g.num_fin = number;
        g.num_orig.clear();
        return shown(new kv::editions::QV_docedt);
    };
    // Here the EDT or RED mode travels in typ_doc, not in mode_edt as for the other two openers,
    // and the year goes apart in num_aa.
    auto pose = [&g, year](const QString& kind, const QString& number) {
        g.typ_doc = kind;
        g.num_aa = year;
        g.num_deb = g.num_fin = number;
        return shown(new kv::confirmations::QV_docpose);
    };
    auto supplier = [&g](const QString& mode, const QString& number) {
        g.typ_doc = QStringLiteral("CDE");
        g.mode_edt = mode;
        g.num_deb = g.num_fin = number;
        return shown(new kv::purchasing::QV_edtfou);
    };
    // The conversion drops leading zeros, so a stored 000123 is typed as 123, the short form an
    // operator would enter.
    const int n = invoice.toInt(), o = order.toInt(), c = confirmation.toInt();
    const Question questions[] = {
        {"invoice copies", [&] { return edition("EDT", invoice); }, {}, "txtexpfa", "Cmdok", true,
         "FACTURE N° " + invoice},
        {"invoice reprint range", [&] { return edition("RED", QString()); },
         {{"txtfirstfac", QString::number(n)}, {"txtlastfac", QString::number(n)}}, "txtlastfac", "cmdvalide", false, {}},
        {"postal export range",
         [&] {
             // This window is reached through its menu entry, which sets the context itself, and
             // is then fetched from the registry.
             menu.findChild<QAction*>("mnu_vte_fac_edt_maileva")->trigger();
             settle();
             return kv::WindowRegistry::instance().loaded("QV_MailevaDoc");
         },
         {{"txtfirstfac", QString::number(n)}, {"txtlastfac", QString::number(n)}}, "txtlastfac", "cmdvalide", false, {}},
        {"confirmation copies", [&] { return pose("EDT", confirmation); }, {}, "txtexpfa", "Cmdok", true,
         confirmation},
        {"confirmation range", [&] { return pose("RED", QString()); },
         {{"txtannee", year}, {"txtfirstfac", QString::number(c)}, {"txtlastfac", QString::number(c)}}, "txtlastfac",
         "cmdvalide", false, {}},
        {"supplier order copies", [&] { return supplier("EDT", order); }, {}, "txtexpfa", "Cmdok", true, order},
        {"supplier order range", [&] { return supplier("RED", QStringLiteral("000000")); },
         {{"txtfirstfac", QString::number(o)}, {"txtlastfac", QString::number(o)}}, "txtlastfac", "cmdvalide", false, {}},
    };
    QTemporaryDir out;
    int run = 0;
    for (const Question& q : questions) {
        SCOPED_TRACE(q.what);
        // A new dialog for each question keeps its shown() count separate, so the checks for 1 and
        // 0 below concern this question alone.
        kv::print::ScriptedPrintDialog dialog;
        const QString pdf = out.filePath(QStringLiteral("question%1.pdf").arg(++run));
        dialog.confirmFile(pdf);
        messages.clear();
        // QPointer turns null when the window is destroyed, which is how the loop tells a closed
        // window from one still open without touching freed memory.
        QPointer<QWidget> w = q.open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        for (const auto& [box, text] : q.typed) type_into(w, box, text);
        auto* button = find<QPushButton>(w, q.button);
        EXPECT_TRUE(button->isVisibleTo(w));
        EXPECT_TRUE(button->isDefault());
        press_key(find<QLineEdit>(w, q.box), Qt::Key_Return);
        settle();
        if (q.prints) {
            EXPECT_TRUE(w.isNull()) << "the window stays open";
            EXPECT_EQ(dialog.shown(), 1);
            const QString text = pdf_text(pdf);
            EXPECT_TRUE(text.contains(q.printed)) << text.left(400).toStdString();
        } else {
            ASSERT_FALSE(w.isNull());
            EXPECT_TRUE(find<QWidget>(w, "Cmdok")->isVisibleTo(w)) << messages.texts().join(" | ").toStdString();
            EXPECT_FALSE(button->isVisibleTo(w));
            // The last typed pair is the end of the range, also for the confirmation, whose year
            // is typed first. Typing 123 must give 000123; only the last six characters are
            // compared, so a prefix in num_deb does not matter.
            EXPECT_EQ(g.num_deb.right(6), QString::number(q.typed.back().second.toInt()).rightJustified(6, '0'));
            EXPECT_EQ(dialog.shown(), 0);
            // The window survived Return, so it is destroyed here before the next question reuses
            // the global context.
            delete w.data();
        }
        kv::WindowRegistry::instance().closeAll();
        settle();
    }
}

}  // namespace
