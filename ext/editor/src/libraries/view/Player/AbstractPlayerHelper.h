#pragma once

// What the workspace's pages ask of the player's editing panels.
class AbstractPlayerHelper
{
public:
    virtual ~AbstractPlayerHelper() = default;
};
