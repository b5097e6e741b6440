#pragma once

#include "EditorCollection/Messages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Transition/Details/TransitionsPackMessages.h"
#include "Transition/Object.h"
#include "Transition/TransitionsPack.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Transition {

// Publishes the transition presets into the "Transitions" collection and answers pack queries.
class Registrator : public PubSub::Publisher<EditorCollection::RegisterItemRequest<Transition::Object>,
                        EditorCollection::RegisterCategoriesRequest<Transition::Object>,
                        EditorCollection::RegisterCategoryDescriptionRequest<Transition::Object>>,
                    public PubSub::Subscriber<Details::TransitionsPackRequest>
{
public:
    // The program's one registrator.
    static Registrator& instance();

    // The program has one through instance(); tests make their own.
    Registrator();
    ~Registrator() override;

    // Registers the categories, then every preset that the shipped lists do not leave out, then fills
    // the packs.
    void registerTransitions();
    // The same with other lists: a disabled preset is left out, a featured one also gets the
    // featured category. Tags match whole and case-sensitively.
    void registerTransitions(std::set<std::string> const& disabled, std::set<std::string> const& featured);

    // Replaces the request's names with the pack's; a pack without a list gives none.
    void notify(Details::TransitionsPackRequest const& request) override;

private:
    std::map<TransitionsPack, std::vector<std::string>> m_packs;
};

} // namespace Transition
