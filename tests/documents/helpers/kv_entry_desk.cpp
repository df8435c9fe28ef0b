// A second desk of the program with an invoice in entry, for the tests of what every other
// desk leaves alone while it lives. Two ways:
//   kv_entry_desk tenir <program folder> <user folder> <number> [<since> [<kind> [<file>]]]
//     records this process's entry of that document (since: the wall-clock time the record
//     says it was made, seconds since 1970, 0 for now; kind: "FAC" unless given, "AVO" for a
//     credit note, any kind a record names; file: what names the document's file, the zone of
//     a confirmation), prints "pret", and keeps it until "fin" is read (or its input ends);
//     "refus <why>" when it cannot. With KV_DESK_AT_GO set in its environment, it records only
//     once it has read "go";
//   kv_entry_desk tenu <program folder> <kind> <number> [<file>]
//     prints what this desk is told of that document: the text naming the desk that holds it
//     in entry, or "libre";
//   kv_entry_desk saisir <program folder> <user folder> <data folder> <client> <name> <date> [<kind>]
//     makes a new invoice (or a document of that kind: "LIV", "BTR" ...) as the documents window does (its number taken in the transaction
//     that writes its header, its entry recorded), commits a line of 1 ANC-GUI-01 at 99,99 under
//     that very header row, prints "pret <number>"; then each "ligne" read commits one more
//     line and prints "ok", or "refus <text>" when it is refused; "fin" ends the entry.

#include "data/entries_in_progress.h"
#include "data/numbering.h"
#include "documents/doc_kinds.h"
#include "documents/facges_header_rules.h"
#include "documents/line_commit.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

void say(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    namespace db = kv::db;
    namespace d = kv::documents;
    db::set_busy_timeout(60000);  // the tests run on a busy machine
    if (args.size() >= 5 && args.at(1) == QLatin1String("tenir")) {
        const qint64 since = args.size() > 5 ? args.at(5).toLongLong() : 0;
        const QString kind = args.size() > 6 ? args.at(6) : QStringLiteral("FAC");
        const QString docFile = args.size() > 7 ? args.at(7) : QString();
        std::string line;
        // Started beside another desk: both record at the word "go", at the same instant.
        if (qEnvironmentVariableIsSet("KV_DESK_AT_GO") && (!std::getline(std::cin, line) || line != "go")) return 2;
        const kv::data::EntryWrite written = kv::data::record_entry_in_progress(
            args.at(2), args.at(3), {kind, args.at(4), docFile}, db::this_host(), ::getpid(), since);
        if (!written) {
            say(QStringLiteral("refus ") + written.why);
            return 0;
        }
        say(QStringLiteral("pret"));
        while (std::getline(std::cin, line) && line != "fin") {
        }
        kv::data::end_own_entry(args.at(2), args.at(3), kind);
        return 0;
    }
    if (args.size() >= 5 && args.at(1) == QLatin1String("tenu")) {
        const auto held = kv::data::entry_held_elsewhere(args.at(2), {args.at(3), args.at(4), args.value(5)});
        say(held ? kv::data::entry_held_text(*held) : QStringLiteral("libre"));
        return 0;
    }
    if ((args.size() != 8 && args.size() != 9) || args.at(1) != QLatin1String("saisir")) {
        std::fprintf(stderr, "usage: kv_entry_desk tenir|saisir ...\n");
        return 2;
    }
    const QString program = args.at(2), user = args.at(3);
    const QString data = QDir(args.at(4)).absolutePath() + QLatin1Char('/');
    const QString kind = args.size() > 8 ? args.at(8) : QStringLiteral("FAC");
    const d::DocKind* k = d::doc_kind(kind);
    if (!k) {
        std::fprintf(stderr, "unknown kind\n");
        return 2;
    }
    try {
        db::Database vente = db::Database::open(data + k->file);
        db::Database mondrel = db::Database::open(data + QStringLiteral("mondrel.mdb"));
        d::HeaderValues v;
        d::init_header(v, kind, QStringLiteral("QX"), false);
        v.Mskfdat = args.at(7);
        v.txtcde = args.at(5);
        v.txtnom = args.at(6);
        d::HeaderWrite w;
        w.kind = kind;
        w.companyCode = QStringLiteral("QX");
        d::NewHeader added;
        {
            kv::data::AttachedCounter counter(
                vente, kv::data::NumberRequest{data, k->numbering, d::document_year(v.Mskfdat), QString()});
            added = d::add_numbered_document_header(vente, mondrel, v, w, QString(), counter);
        }
        if (const kv::data::EntryWrite written =
                kv::data::record_entry_in_progress(program, user, {kind, added.number});
            !written) {
            std::fprintf(stderr, "%s\n", written.why.toUtf8().constData());
            return 1;
        }
        d::DocumentHeader h;
        h.kind = kind;
        h.docNo = added.number;
        h.docDate = v.Mskfdat;
        h.client = v.txtcde;
        h.clientName = v.txtnom;
        h.companyCode = QStringLiteral("QX");
        h.headerRequired = true;
        h.headerRow = added.row;
        d::LineEntry e;
        e.ref = QStringLiteral("ANC-GUI-01");
        e.aig = QStringLiteral("K");
        e.li1 = QStringLiteral("LIBELLE ANC-GUI-01");
        e.tva = QStringLiteral("1");
        e.qtel = QStringLiteral("1");
        e.px = e.pv = e.ht = QStringLiteral("99,99");
        e.ttc = QStringLiteral("119,99");
        const auto commit = [&] {
            d::add_untracked_line(vente, h, d::new_line_number(vente, h.kind, h.docNo).number, e);
        };
        commit();
        say(QStringLiteral("pret ") + added.number);
        std::string line;
        while (std::getline(std::cin, line) && line != "fin") {
            if (line != "ligne") continue;
            try {
                commit();
                say(QStringLiteral("ok"));
            } catch (const d::DocumentGone& gone) {
                say(QStringLiteral("refus ") + gone.text());
            }
        }
        kv::data::end_own_entry(program, user, QString());
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
