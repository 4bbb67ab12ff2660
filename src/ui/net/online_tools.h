#pragma once
// The windows' side of the online queries (see online_tools.cpp).
namespace divuza::ui {

class MainWindow;

/// Builds the online tools into the main window's pages and wires "新华字典".
void installOnlineTools(MainWindow &window);

/// Opens the "网络设置" dialog for the data folder's divuza.ini.
void openNetworkSettings(MainWindow &window);

} // namespace divuza::ui
