#include "PlayerEditor.h"

#include <libVQtUtil/ExclusiveService.h>

PlayerEditor::PlayerEditor(AbstractEditor& parent, Editor::Object const* object, ExclusiveClient* ownerClient)
    : ChainedEditor(parent, object)
    , m_playerClient(new ExclusiveClient(nullptr, this))
    , m_ownerClient(ownerClient)
{
    if (m_ownerClient) {
        connect(m_ownerClient, &ExclusiveClient::intercepted, m_playerClient, &ExclusiveClient::finalize);
        connect(m_ownerClient, &ExclusiveClient::otherClientAppeared, m_playerClient, &ExclusiveClient::finalize);
        connect(m_playerClient, &ExclusiveClient::released, m_ownerClient, &ExclusiveClient::finalize);
    }
}

PlayerEditor::~PlayerEditor() = default;

void PlayerEditor::setPlayerService(ExclusiveService* service)
{
    m_playerClient->setService(service);
}

void PlayerEditor::onLoad()
{
    ChainedEditor::onLoad();
}

void PlayerEditor::onApply()
{
    ChainedEditor::onApply();
}

void PlayerEditor::onReset()
{
    ChainedEditor::onReset();
}
