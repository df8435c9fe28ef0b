// Engine errors: the number and French text of each refusal, and the list of the last
// failed operation that the data-error report offers.

#include "platform/db/db_internal.h"

#include <QRegularExpression>

namespace kv::db {

namespace {

// Turns SQLite failures into numbered refusals with French text and throws them as DbError.
// fail_sql reads the native result code and message, picks a number and a sentence, and hands both
// to fail, which rewrites the shared error list, calls the observer if one is set, then throws.
// Callers can therefore catch the exception, or read the list afterwards, where the layer's own
// error stands first and SQLite's text, if there was any, second. The list and the observer are
// function-local statics, one of each for the process, and the list keeps only the latest failure.
std::vector<EngineError>& last_errors() {
    static std::vector<EngineError> errors;
    return errors;
}

std::function<void(const EngineError&)>& failure_observer() {
    static std::function<void(const EngineError&)> observer;
    return observer;
}

// SQLite's primary result codes that the layer tells apart.
constexpr int kSqliteError = 1;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteIoErr = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteConstraint = 19;
constexpr int kSqliteNotADb = 26;

// The field named by a failed constraint of our own ("kvsz_art_ref" -> "art_ref").
QString after_prefix(const QString& constraint) { return constraint.mid(5); }

// "t.a, t.b" -> "a, b"
QString bare_columns(const QString& list) {
    // A part without a dot is kept whole, so a bare "a" stays "a"; trimming first drops the space
    // that follows each comma.
    QStringList out;
    for (QString c : list.split(QLatin1Char(','))) {
        c = c.trimmed();
        const int dot = c.indexOf(QLatin1Char('.'));
        out << (dot >= 0 ? c.mid(dot + 1) : c);
    }
    return out.join(QStringLiteral(", "));
}

// Cuts at the first colon: "UNIQUE constraint failed: t.a, t.b" gives "t.a, t.b". A message
// without a colon gives an empty string.
QString after_colon(const QString& msg) {
    const int colon = msg.indexOf(QLatin1Char(':'));
    return colon >= 0 ? msg.mid(colon + 1).trimmed() : QString();
}

}  // namespace

// The base class receives the text as UTF-8, so what() carries the same sentence as the QString
// kept in text_.
DbError::DbError(int number, const QString& text)
    : std::runtime_error(text.toStdString()), number_(number), text_(text) {}

// Returns the live list, not a copy: the next fail() replaces its contents, so a caller that needs
// the errors for longer must copy them.
const std::vector<EngineError>& engine_errors() { return last_errors(); }
void clear_engine_errors() { last_errors().clear(); }
// There is a single slot: a new observer replaces the previous one, and an empty function turns
// the notification off.
void set_failure_observer(std::function<void(const EngineError&)> observer) {
    failure_observer() = std::move(observer);
}

void fail(int number, const QString& text, const QSqlError& native) {
    auto& list = last_errors();
    // Cleared before anything is added, so entries of an earlier failure never mix with this one.
    list.clear();
    list.push_back({number, text});
    const QString nativeText = native.databaseText();
    if (!nativeText.isEmpty()) {
        bool ok = false;
        const int code = native.nativeErrorCode().toInt(&ok);
        // When the native code is not a number, the entry reuses the layer's own number so that
        // SQLite's text is still listed.
        list.push_back({ok ? code : number, QStringLiteral("SQLite : ") + nativeText});
    }
    // Runs before the throw, with the list already complete, so the observer sees the failure even
    // if a caller swallows the exception.
    if (failure_observer()) failure_observer()(list.front());
    throw DbError(number, text);
}

QString quote_identifier(const QString& name) {
    QString q = name;
    // An inner quote is doubled before the outer ones are added: a"b becomes "a""b", which SQL
    // reads back as one identifier.
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Each call to fail() throws, so no case runs on into the next although most have no break. Only
// the two breaks and unmatched codes reach the generic refusal at the end.
void fail_sql(const QSqlError& error, const QString& path, Doing doing) {
    const QString file = bare_file_name(path);
    const QString msg = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // An extended code keeps its primary code in the low byte: 2067 (a UNIQUE violation) is 8 *
    // 256 + 19, which gives 19, the constraint case. A code that is not a number becomes -1 and
    // goes to the default.
    const int primary = ok ? (code & 0xff) : -1;

    switch (primary) {
    case kSqliteBusy:
    case kSqliteLocked: {
        // The file a wait found held, when it is an attached one rather than the connection's.
        const QString held = bare_file_name(refused_wait_file(path));
        // What the caller was doing matters only for locks: the same native code gives three
        // different numbers, and the last one serves whatever is neither an exclusive open nor a
        // write.
        if (doing == Doing::ExclusiveOpen)
            fail(err::FileInUse,
                 QStringLiteral("Le fichier %1 est déjà utilisé par un autre poste ou une autre "
                                "fenêtre : il ne peut pas être ouvert en mode exclusif.")
                     .arg(quoted(held)),
                 error);
        if (doing == Doing::Write)
            fail(err::Locked,
                 QStringLiteral("Mise à jour impossible : la base de données %1 est verrouillée "
                                "par un autre poste ou une autre fenêtre.")
                     .arg(quoted(held)),
                 error);
        fail(err::CannotLock,
             QStringLiteral("La base de données %1 est verrouillée par un autre poste ou une "
                            "autre fenêtre.")
                 .arg(quoted(held)),
             error);
    }
    case kSqliteReadOnly:
        fail(err::NotUpdatable,
             QStringLiteral("Mise à jour impossible : la base de données %1 est en lecture seule.")
                 .arg(quoted(file)),
             error);
    case kSqliteCorrupt:
    case kSqliteNotADb:
        fail(err::Corrupt,
             QStringLiteral("Le fichier %1 n'est pas une base de données reconnue ou il est "
                            "endommagé.")
                 .arg(quoted(file)),
             error);
    case kSqliteCantOpen:
        fail(err::CannotOpen,
             QStringLiteral("Le fichier %1 ne peut pas être ouvert.").arg(quoted(file)), error);
    // Shares the generic number with other refusals; only the text tells a full disk apart.
    case kSqliteFull:
        fail(err::Generic,
             QStringLiteral("Le disque qui contient %1 est plein.").arg(quoted(file)), error);
    case kSqliteIoErr:
        // A stopped commit of another workstation that this statement could not roll back.
        if (const QString refusal = take_company_vfs_refusal(); !refusal.isEmpty())
            fail(err::CannotOpen, refusal, error);
        fail(err::Generic,
             QStringLiteral("Erreur de lecture ou d'écriture du fichier %1.").arg(quoted(file)),
             error);
    case kSqliteConstraint: {
        // Our own CHECK constraints carry their meaning in a five-character prefix and the field
        // in the rest: "CHECK constraint failed: kvsz_art_ref" captures "kvsz_art_ref", and the
        // refusal says that field "art_ref" is too small. A name with another prefix goes on to
        // the tests below.
        static const QRegularExpression check(QStringLiteral("CHECK constraint failed: (\\S+)"));
        const auto m = check.match(msg);
        if (m.hasMatch()) {
            const QString name = m.captured(1);
            const QString field = quoted(after_prefix(name));
            if (name.startsWith(QLatin1String("kvsz_")))
                fail(err::FieldTooSmall,
                     QStringLiteral("Le champ %1 est trop petit pour accepter la quantité de "
                                    "données que vous tentez d'ajouter.")
                         .arg(field),
                     error);
            if (name.startsWith(QLatin1String("kvnz_")))
                fail(err::ZeroLength,
                     QStringLiteral("Le champ %1 ne peut pas être une chaîne de longueur nulle.")
                         .arg(field),
                     error);
            if (name.startsWith(QLatin1String("kvrq_")))
                fail(err::ValueRequired,
                     QStringLiteral("Vous devez entrer une valeur dans le champ %1.").arg(field),
                     error);
        }
        // A key over several columns names them all: "UNIQUE constraint failed: t.a, t.b" is
        // reported as "a, b".
        if (msg.contains(QLatin1String("UNIQUE")) || msg.contains(QLatin1String("PRIMARY KEY")))
            fail(err::DuplicateKey,
                 QStringLiteral("Les modifications n'ont pas été effectuées car elles créeraient "
                                "un doublon dans l'index ou la clé primaire (champ %1).")
                     .arg(quoted(bare_columns(after_colon(msg)))),
                 error);
        if (msg.contains(QLatin1String("NOT NULL")))
            fail(err::ValueRequired,
                 QStringLiteral("Vous devez entrer une valeur dans le champ %1.")
                     .arg(quoted(bare_columns(after_colon(msg)))),
                 error);
        // No known form matched, so SQLite's own message is shown whole.
        fail(err::Generic,
             QStringLiteral("La modification est refusée par une règle de validation : %1")
                 .arg(msg),
             error);
    }
    case kSqliteError: {
        // Code 1 covers many unrelated errors, so only the message can tell them apart. The
        // "main." prefix is dropped ("main.art" gives "art"), while another schema's prefix stays
        // in the name.
        static const QRegularExpression table(QStringLiteral("^no such table: (?:main\\.)?(.+)$"));
        static const QRegularExpression column(QStringLiteral("^no such column: (.+)$"));
        // The quotes around the name are optional in the pattern and stay outside the capture, so
        // the name comes out bare either way.
        static const QRegularExpression exists(
            QStringLiteral("^table \"?(.+?)\"? already exists$"));
        static const QRegularExpression dupColumn(QStringLiteral("^duplicate column name: (.+)$"));
        static const QRegularExpression index(QStringLiteral("^index \"?(.+?)\"? already exists$"));
        // Not anchored at the start, because the table's name comes first: "table art has no
        // column named ref" gives "ref".
        static const QRegularExpression noColumn(QStringLiteral("has no column named (.+)$"));
        if (auto m = table.match(msg); m.hasMatch())
            fail(err::TableNotFound,
                 QStringLiteral("La table ou la requête %1 est introuvable.")
                     .arg(quoted(m.captured(1))),
                 error);
        if (auto m = column.match(msg); m.hasMatch())
            fail(err::ItemNotFound,
                 QStringLiteral("Le champ %1 est inconnu.").arg(quoted(m.captured(1))), error);
        if (auto m = noColumn.match(msg); m.hasMatch())
            fail(err::ItemNotFound,
                 QStringLiteral("Le champ %1 est inconnu.").arg(quoted(m.captured(1))), error);
        if (auto m = exists.match(msg); m.hasMatch())
            fail(err::TableExists,
                 QStringLiteral("La table %1 existe déjà.").arg(quoted(m.captured(1))), error);
        if (auto m = dupColumn.match(msg); m.hasMatch())
            fail(err::FieldExists,
                 QStringLiteral("Le champ %1 existe déjà.").arg(quoted(m.captured(1))), error);
        if (auto m = index.match(msg); m.hasMatch())
            fail(err::IndexExists,
                 QStringLiteral("L'index %1 existe déjà.").arg(quoted(m.captured(1))), error);
        // Other messages of code 1, such as a syntax error, take the generic refusal.
        break;
    }
    default:
        break;
    }
    // Both values go through one arg() call, so a "%1" inside the file name or SQLite's message is
    // not taken for a placeholder.
    fail(err::Generic,
         QStringLiteral("Erreur de la base de données %1 : %2").arg(quoted(file), msg), error);
}

}  // namespace kv::db
