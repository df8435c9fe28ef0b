#include "integration/kind_run.h"

#include "data/text_file.h"
#include "platform/ui/dates.h"

#include <QFileInfo>
#include <QHash>

namespace kv::integration {

namespace {

// The journal of the completed files.
bool already_integrated(const db::Database& db, const QString& kind, const QByteArray& digest, QString* when) {
    db::Recordset r = db.openRecordset(
        QStringLiteral("select integ_date, integ_user from strinteg where integ_typ = ? and integ_empreinte = ? order by rowid"),
        {kind, QString::fromLatin1(digest.toHex())});
    if (r.eof()) return false;
    *when = QStringLiteral("le %1 par %2").arg(r.text(QStringLiteral("integ_date")), r.text(QStringLiteral("integ_user")));
    return true;
}

// The number of fields of a line of each kind's file: a last line cut short of them is refused.
int layout_fields(const QString& kind) {
    static const QHash<QString, int> fields{{"1", 7}, {"2", 6}, {"3", 7}, {"6", 7}, {"C", 9},
                                            {"5", 13}, {"A", 13}, {"0", 8}, {"9", 6}};
    return fields.value(kind, 0);
}

}  // namespace

void record_integrated(const db::Database& db, const QString& kind, const QString& file, const QByteArray& digest,
                       const QString& user, const QDate& today, int count) {
    insert_row(db, QStringLiteral("strinteg"),
               {{QStringLiteral("integ_typ"), kind},
                {QStringLiteral("integ_fic"), QFileInfo(file).fileName().left(255)},
                {QStringLiteral("integ_empreinte"), QString::fromLatin1(digest.toHex())},
                {QStringLiteral("integ_date"), ui::format_french_date(today)},
                {QStringLiteral("integ_user"), creator(user)},
                {QStringLiteral("integ_nb"), count}});
}

// The right, the file, the journal and the transaction around the body of a kind. `refuseRerun`
// refuses a file already integrated by this kind.
RunResult guarded(const RunContext& c, const QString& kind, bool refuseRerun,
                  const std::function<void(Run&, const IntegrationFile&)>& body,
                  const std::function<void(Run&, const IntegrationFile&)>& before) {
    Run run{c, kind, {}};
    if (!may_integrate(c.profile)) {
        run.out.message = kNoRight;
        return run.out;
    }
    const KindInfo* info = find_kind(kind);
    IntegrationFile file;
    if (info && info->readsFile) {
        file = read_integration_file(c.filePath, true, layout_fields(kind));
        if (!file.ok()) {
            run.out.message = file.error;
            return run.out;
        }
    }
    WriteCount written;
    try {
        if (before) {
            before(run, file);
            run.line = 0;
            run.named.clear();
        }
        if (c.beforeTransaction) c.beforeTransaction();
        db::in_transaction(c.mondrel, [&] {
            // Checked under the run's write lock: two workstations given the same file cannot
            // both integrate it.
            QString when;
            if (refuseRerun && info && info->readsFile && already_integrated(c.mondrel, kind, file.digest, &when))
                throw Refusal{QStringLiteral("Le fichier « %1 » a déjà été intégré %2 : il n'est pas intégré une seconde fois")
                                  .arg(QFileInfo(c.filePath).fileName(), when)};
            // A file is counted by its lines; the kinds that read a table count their rows.
            if (info && info->readsFile) run.count(kFileProgress, file.lines.size());
            body(run, file);
            run.progress.reset();
            run.line = 0;
            // A file that gave nothing is not recorded: once corrected it can be integrated.
            if (info && info->readsFile && run.out.count > 0)
                record_integrated(c.mondrel, kind, c.filePath, file.digest, c.user, c.today, run.out.count);
        });
        run.out.ok = true;
        run.out.message = end_message(kind, run.out.count);
        if (info && info->readsFile && !file.header.isEmpty() && !run.headerNamed)
            run.out.headerPassed = data::header_line_passed(c.filePath, file.header);
        for (const auto& t : written.tables())
            if (!t.first.startsWith(QLatin1String("strinteg "))) run.out.written.append(t);
    } catch (const Refusal& r) {
        run.progress.reset();
        if (!r.keepNotices) run.out.notices.clear();
        run.out.remarks.clear();
        run.out.ok = false;
        run.out.count = 0;
        run.out.message = r.text;
    } catch (const db::DbError& e) {
        run.progress.reset();
        run.out.notices.clear();
        run.out.remarks.clear();
        run.out.ok = false;
        run.out.count = 0;
        const QString head = run.line > 0 ? line_head(c.filePath, run.line) + run.named : QString();
        run.out.message = head + QStringLiteral("erreur de la base de données (%1)").arg(e.text()) + kNothing;
    }
    return run.out;
}

// The keys of a query's first column read once, folded as a NOCASE column compares them.
QSet<QString> reference_keys(const db::Database& db, const QString& sql) {
    QSet<QString> out;
    db.forEachRow(sql, {}, [&](const QStringList&, const QVariantList& v) { out.insert(db::nocase_key(v.at(0).toString())); });
    return out;
}

// The lines of a file in their order: each one is counted on the progress window, becomes the
// line under way and is handed over split into its fields (`closing` as split_fields takes it).
using LineBody = std::function<void(const FileLine&, const QStringList&)>;
void each_line(Run& run, const IntegrationFile& file, int fields, int closing, const LineBody& body) {
    for (const FileLine& l : file.lines) {
        const ui::Progress::Step turn(*run.progress);
        run.at(l.number);
        const qsizetype before = run.out.notices.size(), remarksBefore = run.out.remarks.size();
        // An empty line, one of separators only, one without any ";" or one short of the
        // closing field (whose last piece would land there) gives no value to write: it is
        // passed over and named, by every kind alike, never written with empty fields, taken
        // for an unknown key, nor counted.
        if (const QString passed = data::passed_over_line(run.fileName(), l.number, l.text, fields > 1 ? closing : 0);
            !passed.isEmpty()) {
            run.out.notices << passed;
            continue;
        }
        body(l, split_fields(l.text, fields, closing));
        // Every line the report names is named with its number.
        const QString head = line_head(run.fileName(), l.number);
        for (qsizetype i = before; i < run.out.notices.size(); ++i)
            if (!run.out.notices.at(i).startsWith(head)) run.out.notices[i].prepend(head);
        for (qsizetype i = remarksBefore; i < run.out.remarks.size(); ++i)
            if (!run.out.remarks.at(i).startsWith(head)) run.out.remarks[i].prepend(head);
    }
}
void each_line(Run& run, const IntegrationFile& file, int fields, const LineBody& body) {
    each_line(run, file, fields, fields, body);
}

double amount_or_refuse(const Run& run, const QString& text, const QString& what) {
    const std::optional<double> v = file_amount(text);
    if (!v) run.refuse(QStringLiteral("%1 « %2 » n'est pas un nombre").arg(what, text));
    return *v;
}

// A price of a file: a number, not negative (a credit is never given through a file's price).
double price_or_refuse(const Run& run, const QString& text, const QString& what) {
    const double v = amount_or_refuse(run, text, what);
    if (v < 0) run.refuse(QStringLiteral("%1 « %2 » est négatif").arg(what, text));
    return v;
}

// A code the run writes as it is fixed in the kind (a supplier, a client of a depot): it must
// be there before anything is written.
[[noreturn]] void refuse_missing_code(const Run& run, const QString& code, const QString& what) {
    run.refuse(QStringLiteral("%1 %2 n'existe pas dans la société : intégration impossible").arg(what, code));
}
void require_code(const Run& run, const QString& table, const QString& field, const QString& code, const QString& what) {
    if (run.c.mondrel.scalar(QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, field), {code}).toInt() == 0)
        refuse_missing_code(run, code, what);
}

// The supplier of a source supplier through the codification "F" (on its last three
// characters): nothing when it is not there (a notice names `what`, the article or the unit)
// or not taken over; a supplier "A créer" is created first.
std::optional<QString> codified_supplier(Run& run, const QString& what, const QString& sourceSupplier) {
    const Codification sup = cherche_codification(run.c.mondrel, QStringLiteral("F"), sourceSupplier.right(3));
    if (!sup.found()) {
        run.out.notices << what + QStringLiteral(" Fournisseur Veldrin : ") + sourceSupplier +
                               QStringLiteral(" inconnu dans codification");
        return std::nullopt;
    }
    if (sup.value == kNotTaken) return std::nullopt;
    if (sup.value == kToCreate) return creer_fournisseur_codification(run.c.mondrel, sup);
    return sup.value;
}

}  // namespace kv::integration
