#pragma once
// What the integration kinds share: the run under way (its result, the line being processed and
// its progress window), the refusal that undoes a run, the guard every kind runs in (the right,
// the file, the journal of completed files and the transaction), and the checks of the values a
// line gives. Only the kinds' own files include it.

#include "integration/integration_file.h"
#include "integration/integration_kinds.h"
#include "integration/integration_writers.h"
#include "platform/ui/progress.h"

#include <QByteArray>
#include <QSet>
#include <functional>
#include <optional>

namespace kv::integration {

// A refusal of the whole run: nothing is written. `keepNotices` keeps the line messages that
// explain it (the unknown references of a stock file).
struct Refusal {
    QString text;
    bool keepNotices = false;
};

inline const QString kNothing = QStringLiteral(" : rien n'a été intégré");

// The titles of the progress windows of the runs.
inline const QString kFileProgress = QStringLiteral("Intégration du fichier");
inline const QString kArticlesProgress = QStringLiteral("Intégration des articles");
inline const QString kStocksProgress = QStringLiteral("Intégration des stocks");
inline const QString kUnitsProgress = QStringLiteral("Création des produits");
inline const QString kGridProgress = QStringLiteral("Génération de la grille des tarifs");

// Everything a run shares: the result being built, the line being processed, for the
// messages, and the progress window of the pass under way.
struct Run {
    const RunContext& c;
    QString kind;
    RunResult out;
    int line = 0;
    QString named;  // what the line names ("référence « PTH-01 » : "), for its refusal
    bool headerNamed = false;  // the kind named the file's first line itself (it was no title line)
    std::optional<ui::Progress> progress;
    QString fileName() const { return c.filePath; }
    // The line under way: its number, and nothing named yet.
    void at(int number) {
        line = number;
        named.clear();
    }
    void names(const QString& what, const QString& code) {
        named = code.trimmed().isEmpty() ? QString() : QStringLiteral("%1 « %2 » : ").arg(what, code.trimmed());
    }
    // A new count (the window of the pass before it closes first).
    ui::Progress& count(const QString& title, qsizetype total) {
        progress.reset();
        return progress.emplace(title, static_cast<int>(total));
    }
    [[noreturn]] void refuse(const QString& why) const {
        throw Refusal{line > 0 ? line_head(fileName(), line) + named + why + kNothing : why + kNothing};
    }
};

// The journal of the completed files: a file integrated to its end that wrote something.
void record_integrated(const db::Database& db, const QString& kind, const QString& file, const QByteArray& digest,
                       const QString& user, const QDate& today, int count);

// The right, the file, the journal and the transaction around the body of a kind. `refuseRerun`
// refuses a file already integrated by this kind. `before`, when given, runs once the file is
// read and before the transaction begins (what must be done outside one: attaching the other
// files the run writes); it writes nothing, and may refuse the run. What it reads may change at
// another workstation before the transaction begins: the body reads it again.
RunResult guarded(const RunContext& c, const QString& kind, bool refuseRerun,
                  const std::function<void(Run&, const IntegrationFile&)>& body,
                  const std::function<void(Run&, const IntegrationFile&)>& before = {});

inline QString field(const QStringList& f, int n) { return f.value(n - 1); }

// The keys of a query's first column read once, folded as a NOCASE column compares them.
QSet<QString> reference_keys(const db::Database& db, const QString& sql);

// The lines of a file in their order: each one is counted on the progress window, becomes the
// line under way and is handed over split into its fields (`closing` as split_fields takes it).
using LineBody = std::function<void(const FileLine&, const QStringList&)>;
void each_line(Run& run, const IntegrationFile& file, int fields, int closing, const LineBody& body);
void each_line(Run& run, const IntegrationFile& file, int fields, const LineBody& body);

double amount_or_refuse(const Run& run, const QString& text, const QString& what);
// A price of a file: a number, not negative (a credit is never given through a file's price).
double price_or_refuse(const Run& run, const QString& text, const QString& what);

// A code the run writes as it is fixed in the kind (a supplier, a client of a depot): it must
// be there before anything is written.
[[noreturn]] void refuse_missing_code(const Run& run, const QString& code, const QString& what);
void require_code(const Run& run, const QString& table, const QString& field, const QString& code, const QString& what);

// The codification's values of a source row that is not taken over, and of a supplier to create.
inline const QString kNotTaken = QStringLiteral("non repris");
inline const QString kToCreate = QStringLiteral("A créer");

// The supplier of a source supplier through the codification "F" (on its last three
// characters): nothing when it is not there (a notice names `what`, the article or the unit)
// or not taken over; a supplier "A créer" is created first.
std::optional<QString> codified_supplier(Run& run, const QString& what, const QString& sourceSupplier);

}  // namespace kv::integration
