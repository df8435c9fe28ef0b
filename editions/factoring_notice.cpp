#include "editions/factoring_notice.h"

#include "data/settings.h"
#include "editions/edition_engine.h"
#include "editions/variant_profiles.h"
#include "platform/ui/messages.h"

namespace kv::editions {

namespace {

// The factoring company's address, telephone and account are settings of the installation,
// with what the notice calls them when one is missing (its name has a default).
struct FactoringSetting {
    const char* key;
    const char* label;
};
constexpr FactoringSetting kNoticeSettings[] = {{kFactorAddressSetting, "son adresse"},
                                                {kFactorPhoneSetting, "son téléphone"},
                                                {kFactorAccountSetting, "son RIB"},
                                                {kFactorBankSetting, "sa domiciliation"}};
constexpr FactoringSetting kBankSettings[] = {{kIbanSetting, "l'IBAN de la société"}, {kBicSetting, "son BIC"}};

}  // namespace

bool factoring_company(const QString& codSte) { return codSte == QLatin1String("ZK"); }

QString factoring_setting(const QString& programFolder, const char* key) {
    const QString value = programFolder.isEmpty() ? QString() : data::setting(programFolder, QLatin1String(key)).toString();
    // The factoring company's name is never left out of the notice: unset or cleared, it is
    // the company the notice has always named.
    if (qstrcmp(key, kFactorNameSetting) == 0 && value.trimmed().isEmpty()) return QString::fromUtf8(kFactorNameDefault);
    return value;
}

std::vector<PrintItem> factoring_notice(const PageContext& c) {
    const QString& kind = c.context.kind;
    if (!factoring_company(c.context.codSte) || c.choices.factoring != QLatin1String("O")) return {};
    if (kind != QLatin1String("FAC") && kind != QLatin1String("AVO")) return {};
    const QString app = c.context.cheminApp;
    const QString name = factoring_setting(app, kFactorNameSetting);
    // A label whose setting is empty is left out rather than printed alone (the run says once
    // which settings are missing).
    const QString phone = factoring_setting(app, kFactorPhoneSetting).trimmed();
    const QString account = factoring_setting(app, kFactorAccountSetting).trimmed();
    const QString bank = factoring_setting(app, kFactorBankSetting).trimmed();
    QStringList bankRow;
    if (!account.isEmpty()) bankRow << QStringLiteral("RIB : ") + account;
    if (!bank.isEmpty()) bankRow << QStringLiteral("Domiciliation : ") + bank;
    std::vector<PrintItem> items{
        {5500, 1000, QString(80, QLatin1Char('_')), 9},
        {5500, 1200, QStringLiteral("Pour être libératoire, le règlement de cette facture doit être effectué directement à"), 9},
        {5500, 1400, name + QLatin1Char(' ') + factoring_setting(app, kFactorAddressSetting), 9}};
    if (!phone.isEmpty()) items.push_back({7500, 1600, QStringLiteral("Tél : ") + phone + QLatin1Char(' '), 9});
    items.push_back({5500, 1800, QStringLiteral("qui a acquis notre créance par voie de subrogation dans le cadre d'un contrat"), 9});
    items.push_back({5500, 2000, QStringLiteral("d'affacturage. ") + name + QStringLiteral(" devra être avisée de toute réclamation."), 9});
    if (!bankRow.isEmpty()) items.push_back({5500, 2200, bankRow.join(QStringLiteral("   ")), 9});
    items.push_back({5500, 2400, QString(75, QLatin1Char('_')), 9});
    return items;
}

PageAddition factoring_notice_addition(const PageContext& c) {
    PageAddition a;
    a.items = factoring_notice(c);
    a.y = c.y;
    return a;
}

std::optional<QString> factoring_mark(const QString& codSte, const QString& kind, bool creditNote,
                                      const QString& stored, const QString& answer) {
    if (!factoring_company(codSte) || kind != QLatin1String("FAC") || creditNote) return std::nullopt;
    if (stored == QLatin1String("Z") || stored == QLatin1String("T")) return std::nullopt;
    if (answer != QLatin1String("O") && answer != QLatin1String("N")) return std::nullopt;
    return answer;
}

QStringList missing_factoring_settings(const QString& programFolder, bool bankReferences) {
    QStringList missing;
    auto check = [&](const auto& settings) {
        for (const FactoringSetting& s : settings)
            if (factoring_setting(programFolder, s.key).trimmed().isEmpty()) missing << QString::fromUtf8(s.label);
    };
    check(kNoticeSettings);
    if (bankReferences) check(kBankSettings);
    return missing;
}

void EditionEngine::warnFactoringSettings(bool bankReferences) {
    if (factoringWarned_) return;
    const QStringList missing = missing_factoring_settings(ctx_.cheminApp, bankReferences);
    if (missing.isEmpty()) return;
    // Once a run: the documents still print, with the texts that are set.
    factoringWarned_ = true;
    ui::inform(QStringLiteral("Les paramètres d'affacturage ne sont pas tous renseignés (%1) : "
                              "l'avis d'affacturage est imprimé sans eux.")
                   .arg(missing.join(QStringLiteral(", "))));
}

bool bank_references_client(const QString& facClt) { return facClt == QLatin1String("030003"); }

QString bank_references(const QString& programFolder) {
    return QStringLiteral("Références bancaires : IBAN ") + factoring_setting(programFolder, kIbanSetting) +
           QStringLiteral(" - BIC ") + factoring_setting(programFolder, kBicSetting);
}

void EditionEngine::record_factoring_answer(const EditionRow& h) {
    // A document another desk holds in entry, or a run that only lays pages out, keeps its
    // stored answer: the print shows the answer without recording it.
    if (!profile_.factoringAnswer || !writeBacks_) return;
    const std::optional<QString> mark =
        factoring_mark(ctx_.codSte, ctx_.kind, credit_, h.text(QStringLiteral("fac_clm")), choices_.factoring);
    // Once a document: the pages and copies after the first find the answer already stored.
    if (!mark || (!h.isNull(QStringLiteral("fac_clm")) && h.text(QStringLiteral("fac_clm")) == *mark)) return;
    Db1.execute(QStringLiteral("update %1 set fac_clm = ? where rowid = ?").arg(headerTable_), {*mark, h.rowid});
    rows_.front().values.insert(QStringLiteral("fac_clm"), *mark);
}

}  // namespace kv::editions
