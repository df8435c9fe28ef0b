#pragma once
// The migration window: a maintenance tool without fields or buttons. Its load opens the main
// database of the company, runs the one migration phase named by typ_int ("1" to "8") and ends
// with the closing message "fin"; then the window shows its seven data controls, each naming
// the database and the selection of the phase's work.

#include "integration/migration_phases.h"
#include "platform/db/db.h"

#include <QSize>
#include <QWidget>

class QLabel;

namespace kv::integration {

class QV_tambrix : public QWidget {
    Q_OBJECT
public:
    explicit QV_tambrix(QWidget* parent = nullptr);

    // What the load's phase ended with (nothing ran when the phase number is not one of the
    // migration's, when refused or not confirmed).
    const MigrationOutcome& outcome() const { return outcome_; }

    // 16665 x 9825 twips; the data controls need no more than the first one's place.
    QSize sizeHint() const override { return {1111, 655}; }
    QSize minimumSizeHint() const override { return {120, 60}; }

private:
    void Form_Load();
    void bind(QLabel* control, const QString& databasePath, const QString& source);

    db::Database Db1;
    QLabel *Data1 = nullptr, *Data2 = nullptr, *Data3 = nullptr, *Data4 = nullptr, *Data5 = nullptr,
           *Data6 = nullptr, *Data7 = nullptr;
    MigrationOutcome outcome_;
};

}  // namespace kv::integration
