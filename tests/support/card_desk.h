#pragma once
// Another desk on one card (the kv_card_desk helper, a process of its own): it loads the
// record as its card shows it, changes one field and saves the card whole. Returns what the
// desk answered: "ok", "refus <message>", or the failure with its error output.

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kv::test {

inline QString save_at_another_desk(const QString& card, const QString& dataFolder, const QString& key,
                                    const QString& field, const QString& value, const QStringList& company = {}) {
    const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/kv_card_desk");
    if (!QFileInfo::exists(helper)) return QStringLiteral("build the kv_card_desk target: ") + helper;
    QProcess desk;
    desk.start(helper, QStringList{card, dataFolder, key, field, value} + company);
    if (!desk.waitForStarted(120000) || !desk.waitForFinished(120000) || desk.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("the desk did not end");
    const QString out = QString::fromUtf8(desk.readAllStandardOutput()).trimmed();
    if (desk.exitCode() != 0)
        return QStringLiteral("exit %1: %2%3").arg(desk.exitCode()).arg(out, QString::fromUtf8(desk.readAllStandardError()));
    return out;
}

}  // namespace kv::test
