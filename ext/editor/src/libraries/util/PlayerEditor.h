#pragma once

#include "ChainedEditor.h"

class ExclusiveClient;
class ExclusiveService;

// The editor of a player panel's stack that holds the claim on the player. The claim goes with the
// claim of the editor below (the scene editor's): losing either ends the other.
class PlayerEditor : public ChainedEditor
{
    Q_OBJECT
public:
    PlayerEditor(AbstractEditor& parent, Editor::Object const* object, ExclusiveClient* ownerClient);
    ~PlayerEditor() override;

    void setPlayerService(ExclusiveService* service);
    ExclusiveClient* playerClient() { return m_playerClient; }
    ExclusiveClient const* playerClient() const { return m_playerClient; }

public slots:
    void onLoad() override;
    void onApply() override;
    void onReset() override;

private:
    ExclusiveClient* m_playerClient;
    ExclusiveClient* m_ownerClient;
};
