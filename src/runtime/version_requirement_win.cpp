/*
 * Picks the phrase that suits the two limits and fills its string-table text with the arguments
 * that belong to it.
 */
#include "runtime/version_requirement.h"

#include "messages/messages.h"

std::wstring versionRequirementPhrase(const JavaVersion& minimum, const JavaVersion& maximum) {
    RequirementPhrase phrase = requirementPhraseOf(minimum, maximum);
    std::vector<MessageArgument> arguments(phrase.arguments.begin(), phrase.arguments.end());
    return formatMessage(loadText(phrase.stringId), arguments);
}
