/*
 * Sets the HotSync action of one user, either straight from --action or by asking the conduits.
 * Configure loads the user's settings, lets Store put the chosen action into the permanent or the
 * temporary field, and saves them once at the end. When no preference was chosen, or a conduit
 * fails, the settings file is not written.
 */
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "hotsync/manager/CConduitConfigRecord.h"
#include "hotsync/manager/CConduitModule.h"
#include "hotsync/manager/CConduitRegistration.h"
#include "hotsync/manager/CHotSyncFailure.h"
#include "hotsync/manager/CUserSyncSettings.h"
#include "hotsync/manager/ConduitLocations.h"
#include "hotsync/manager/HotSyncCommands.h"
#include "hotsync/manager/SyncActionWords.h"
#include "hotsync/manager/UserPlace.h"

namespace {

struct SConfigureOptions {
    std::string user;
    std::vector<std::string> conduits;
    std::string action;
    bool permanent = false;
};

// Stores the action the way the preference kind asks; false for a kind that asks nothing.
bool Store(CUserSyncSettings& settings, std::int32_t action, std::int32_t kind) {
    if (kind == kPreferencePermanent) {
        settings.m_nPermanentAction = action;
        // A temporary action left in place would still win in NextAction, and the new permanent
        // one would not apply to the next HotSync.
        settings.m_temporaryAction.reset();
        return true;
    }
    if (kind == kPreferenceTemporary) {
        // The permanent action stays as it is, to apply again once the temporary one is gone.
        settings.m_temporaryAction = action;
        return true;
    }
    return false;
}

// Asks each conduit (CfgConduit) for the action; the last answer counts.
std::int32_t AskConduits(const SConfigureOptions& options, const SUserPlace& user,
                         CUserSyncSettings& settings) {
    std::int32_t kind = kPreferenceNone;
    for (const std::string& path : ConduitModulePaths(options.conduits)) {
        const CConduitModule conduit(path);
        // Built anew for each conduit from the current settings, so a conduit sees what the ones
        // before it chose: if the first stores 2 as temporary, the second is handed 2 as the next
        // action.
        CConduitConfigRecord record(SConduitRegistration::ForModule(path).m_dwCreator, user.id,
                                    user.name, user.folderPath, settings.m_nPermanentAction,
                                    settings.NextAction());
        const std::int32_t result = conduit.Configure(record);
        // Any nonzero answer ends the command; choices stored so far exist in memory only and are
        // dropped.
        if (result != 0) {
            throw CHotSyncFailure(conduit.Name() + " answered " + std::to_string(result));
        }
        // A conduit that asks nothing leaves the kind of an earlier answer standing.
        if (Store(settings, record.NewAction(), record.PreferenceKind())) {
            kind = record.PreferenceKind();
        }
    }
    return kind;
}

void Configure(const SConfigureOptions& options) {
    const SUserPlace user = FindUserOrFail(options.user);
    CUserSyncSettings settings = CUserSyncSettings::Load(user.folderPath);
    std::int32_t kind = kPreferenceNone;
    if (!options.action.empty()) {
        kind = options.permanent ? kPreferencePermanent : kPreferenceTemporary;
        // Parse's result is dereferenced without a test because the IsMember check on --action has
        // already limited the word to the five listed ones.
        Store(settings, *SyncActionWords::Parse(options.action), kind);
    } else {
        kind = AskConduits(options, user, settings);
    }
    if (kind == kPreferenceNone) {
        std::printf("HotSync action unchanged: %s\n",
                    SyncActionWords::Word(settings.NextAction()).c_str());
        return;
    }
    settings.Save(user.folderPath);
    std::printf("HotSync action %s %s\n", SyncActionWords::Word(settings.NextAction()).c_str(),
                settings.m_temporaryAction ? "for the next HotSync" : "from now on");
}

} // namespace

void AddConfigureCommand(CLI::App& app) {
    CLI::App* configure =
        app.add_subcommand("configure", "Choose the HotSync action through the conduit");
    // Shared with the callback, which runs after this function has returned.
    auto options = std::make_shared<SConfigureOptions>();
    configure->add_option("--user", options->user, "The HotSync user")->required();
    configure->add_option("--conduit", options->conduits,
                          "A conduit module to ask (repeatable; default: OVSync.so)");
    CLI::Option* action =
        configure
            ->add_option("--action", options->action,
                         "Set the action without asking the conduit: synchronize, slow, "
                         "handheld, desktop or nothing")
            ->check(CLI::IsMember({"synchronize", "slow", "handheld", "desktop", "nothing"}));
    configure
        ->add_flag("--default", options->permanent,
                   "With --action: keep it for every HotSync, not only the next one")
        ->needs(action);
    configure->callback([=] { Configure(*options); });
}
