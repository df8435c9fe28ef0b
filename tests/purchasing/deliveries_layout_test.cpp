// The delivery form as the operator types it with the keyboard: the order number, Tab, the
// delivery-note number. The order shown meanwhile moves none of the boxes, and the keys typed
// after Tab all reach the delivery-note number.
#include "tests/purchasing/deliveries_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <map>

namespace kv::test::deliveries {
namespace {

using DeliveryForm = DeliveryCompany;

TEST_F(DeliveryForm, TabFromTheOrderKeepsTheFormInPlaceAndTheNoteTypedNext) {
    order("000540", {{"T100", 2}});
    openDelivery();
    settle();
    const char* const controls[] = {"txtcde", "cmdcde", "txtfou", "cmdfou", "txtnumliv", "mskdatliv", "cmdvalide", "cmdquitte"};
    const auto where = [this](const char* name) {
        auto* w = find<QWidget>(lw, QString::fromLatin1(name));
        return QRect(w->mapTo(lw, QPoint(0, 0)), w->size());
    };
    std::map<std::string, QRect> before;
    for (const char* c : controls) before[c] = where(c);

    auto* cde = find<QLineEdit>(lw, "txtcde");
    focus_on(cde);
    QTest::keyClicks(cde, "540");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    EXPECT_TRUE(find<QLabel>(lw, "lblcde")->text().startsWith(" du ")) << find<QLabel>(lw, "lblcde")->text().toStdString();
    EXPECT_EQ(find<QLabel>(lw, "Lblfou")->text(), "ORTHOMED");
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtnumliv") << QApplication::focusWidget()->metaObject()->className();
    QTest::keyClicks(QApplication::focusWidget(), "BL-778");
    settle();
    EXPECT_EQ(ltext("txtnumliv"), "BL-778");
    EXPECT_EQ(ltext("txtcde"), "000540");
    for (const char* c : controls) EXPECT_EQ(where(c), before[c]) << c << " moved when the order was shown";
    EXPECT_EQ(messages->texts(), QStringList{});
}

}  // namespace
}  // namespace kv::test::deliveries
