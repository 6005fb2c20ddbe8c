#pragma once
// The reference servers' settings and their defaults (docs/servers.md), with the game server's
// signing keys, which the server shares with the game. rollway-server and the tests that run a server
// in their own process call RegisterServerSettings() before the first read.

void RegisterServerSettings();
