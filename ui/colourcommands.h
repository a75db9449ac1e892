#pragma once

class Main;

// The four colour commands of the options menu: the list's text and
// background, and those of the entry controls.
void ConnectColourCommands(Main &main);
