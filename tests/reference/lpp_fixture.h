/*
 * Gives a test one signed-in company, a connection to its mondrel.mdb and short helpers that drive
 * the LPP window by widget name. The helpers add, stored and rows go straight to strlpp through
 * master_, so a test prepares and checks the table without passing through the window. Call open()
 * before any helper that reaches into the window, and closed() last, since it confirms that the
 * window is gone.
 */
#pragma once
// A company with its reimbursement codes, and the LPP window opened on it.
#include "platform/ui/datagrid.h"
#include "reference/QV_parlpp.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {

class LppWindow : public ::testing::Test {
protected:
    void SetUp() override { company("QX"); }
    void TearDown() override {
        delete w_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A new installation for another company.
    void company(const QString& code) {
        // The old window goes before the context is reset and its installation replaced, so it
        // does not outlive its company.
        delete w_.data();
        reset_context();
        inst_ = std::make_unique<Installation>(code, QStringLiteral("SOCIETE ") + code);
        inst_->signIn();
        master_ = inst_->open(QStringLiteral("mondrel.mdb"));
    }
    void add(const QString& code, const QString& label, const QVariant& price,
             const QString& ancien = QStringLiteral("-")) {
        master_.execute("insert into strlpp (lpp_code, lpp_lib, lpp_ttc, lpp_ancien) values (?, ?, ?, ?)",
                        {code, label, price, ancien});
    }
    reference::QV_parlpp* open() {
        w_ = new reference::QV_parlpp;
        w_->show();
        w_->activateWindow();
        QApplication::processEvents();
        return w_;
    }
    // Qt holds back a deleteLater until an event loop runs; it is delivered here by hand, and the
    // QPointer then turns null.
    bool closed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w_.isNull();
    }
    // A column name cannot be a bound parameter, so it is put into the text; the code is bound.
    QVariant stored(const QString& code, const QString& field) const {
        return master_.scalar(QStringLiteral("select %1 from strlpp where lpp_code = ?").arg(field), {code});
    }
    int rows() const { return master_.scalar("select count(*) from strlpp").toInt(); }
    QLineEdit* box(const char* name) { return find<QLineEdit>(w_, QString::fromLatin1(name)); }
    QWidget* widget(const char* name) { return find<QWidget>(w_, QString::fromLatin1(name)); }
    QPushButton* button(const char* name) { return find<QPushButton>(w_, QString::fromLatin1(name)); }
    void press(const char* name) { click(w_, QString::fromLatin1(name)); }
    void type(const char* name, const QString& text) { type_into(w_, QString::fromLatin1(name), text); }
    ui::DataGrid* grid(const char* name = "DBGrid2") { return find<ui::DataGrid>(w_, QString::fromLatin1(name)); }

    // Members are destroyed in reverse order: master_ before inst_, and messages_ after both.
    std::unique_ptr<ScriptedMessages> messages_ = std::make_unique<ScriptedMessages>();
    std::unique_ptr<Installation> inst_;
    db::Database master_;
    QPointer<reference::QV_parlpp> w_;
};

}  // namespace kv::test
