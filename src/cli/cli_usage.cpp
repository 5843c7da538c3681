#include <cstdio>

#include "cli/cli.h"

void cli_usage() {
    fputs("Usage for unattended mode:\n"
          "For download and install Calivane run follow:\n"
          "  cvkitrunner install --templates='full|none|templates list'\n"
          "If you want only download Calivane then call:\n"
          "  cvkitrunner download OPTIONS\n"
          "To get list of available distributions call:\n"
          "  cvkitrunner list OPTIONS\n\n"
          "OPTIONS:\n"
          " --archs ARCH_LIST         List of architectures for downloading and listing\n"
          " --platforms PLATFORM_LIST List of platforms for downloading and listing\n"
          " --dist-ver  DIST_VER      Distribution version for downloading and listing\n"
          " --templates TMPL_LIST     List of templates\n"
          " --repo URL                Repository URL\n"
          " --proxy HOSTNAME[:PORT]   Proxy server\n"
          " --proxy-login LOGIN       Login to proxy\n"
          " --proxy-passw PASSW       Proxy password\n"
          " --download-dir DIR        Download directory\n"
          " --temp-dir DIR            Temporary directory\n"
          " --ignore-diskspace-errors Ignore disk space errors\n"
          " --cvinstall-opts OPTIONS  Options for pass to cvinstall\n\n"
          "ARCH_LIST:\n"
          " List of architectures delimited by semicolon. Allowed follow\n"
          " architectures: i386, x86_64 and ia64\n\n"
          "PLATFORM_LIST:\n"
          " List of platforms delimited by semicolon.\n\n"
          "TMPL_LIST:\n List of templates delimited by semicolon.\n"
          " It also can be one from predefined value: 'full', 'none' and 'default'\n"
          " If option --templates absent then 'default' value will used.\n\n",
          stderr);
}
