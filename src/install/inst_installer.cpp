// The launch of the product's installer from the extracted set; the
// program ends with the installer's exit status.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/log.h"
#include "core/util.h"
#include "index/catalogue.h"
#include "index/version_dir.h"
#include "install/install.h"

namespace {

// The credential as the log shows it: the password after the first ":" as
// "***".
std::string masked_credential(const std::string &credential) {
    size_t colon = credential.find(':');
    return colon == std::string::npos ? credential : credential.substr(0, colon + 1) + "***";
}

std::string joined(const ptr_vector_t *words) {
    std::string text;
    for (int i = 0; i < vec_count(words); ++i)
        text += std::string(vec_text(words, i)) + " ";
    return text;
}

// The wizard's installer may ask questions: it reads the terminal that the
// dialog's keys come from. The unattended one reads nothing.
int installer_input(const tui_form_t *form) {
    if (form == nullptr)
        return INST_INPUT_NULL;
    const transfer_dialog_ops_t *ops = transfer_dialog_ops();
    return ops != nullptr && ops->keyboard_fd != nullptr ? ops->keyboard_fd() : STDIN_FILENO;
}

}  // namespace

inst_command_t inst_installer_command(const context_t *ctx, const ptr_vector_t *installer_opts,
                                      int console) {
    inst_command_t cmd;
    const std::string path = std::string(ctx->extract_dir) + "/install";
    // The installer's interface takes the proxy's login and password in one
    // option; only the log hides the password.
    std::string proxy, proxy_shown;
    if (ctx->proxy[0] != '\0') {
        const std::string credential = ctx->proxy_credential;
        if (credential.empty()) {
            proxy = std::string("--proxy=") + ctx->proxy;
            proxy_shown = "--proxy=" + util_mask_url_password(ctx->proxy);
        } else {
            proxy = "--proxy=" + credential + "@" + ctx->proxy;
            proxy_shown = "--proxy=" + masked_credential(credential) + "@" +
                          util_mask_url_password(ctx->proxy);
        }
    }
    std::string templates;
    if (vec_count(ctx->selected_versions) > 0) {
        std::string dir = util_version_dir(ctx, vec_at<version_t>(ctx->selected_versions, 0));
        if (!dir.empty())
            templates = "--sfxtemplates=" + dir + "/templates";
    }

    cmd.argv = {path};
    if (console)
        cmd.argv.push_back("--auto");
    cmd.argv.insert(cmd.argv.end(), {"--log-path", ctx->log_path, "--kitrunner", "--kitrunner-sfx",
                                     "--removedir", ctx->extract_dir});
    if (!templates.empty())
        cmd.argv.push_back(templates);
    if (!proxy.empty())
        cmd.argv.push_back(proxy);
    if (console)
        for (int i = 0; i < vec_count(installer_opts); ++i)
            cmd.argv.push_back(vec_text(installer_opts, i));

    const std::string words = console ? joined(installer_opts) : "";
    cmd.shown[0] = path;
    cmd.shown[1] = console ? "--auto" : "";
    cmd.shown[2] = "--log-path";
    cmd.shown[3] = ctx->log_path;
    cmd.shown[4] = "--kitrunner";
    cmd.shown[5] = "--kitrunner-sfx";
    cmd.shown[6] = "--removedir";
    cmd.shown[7] = ctx->extract_dir;
    cmd.shown[8] = templates;
    cmd.shown[9] = proxy.empty() ? words : proxy_shown;
    cmd.shown[10] = proxy.empty() ? "" : words;
    return cmd;
}

op_result_t inst_run_installer(tui_form_t *form, context_t *ctx,
                               const ptr_vector_t *installer_opts) {
    const inst_command_t cmd = inst_installer_command(ctx, installer_opts, form == nullptr);
    const std::string *s = cmd.shown;
    log_message(LOG_INFO, "[general] executing %s %s %s %s %s %s %s %s %s %s %s", s[0].c_str(),
                s[1].c_str(), s[2].c_str(), s[3].c_str(), s[4].c_str(), s[5].c_str(),
                s[6].c_str(), s[7].c_str(), s[8].c_str(), s[9].c_str(), s[10].c_str());
    const char *path = cmd.argv[0].c_str();
    pid_t pid = -1;
    int fork_failed = 0;
    if (inst_spawn(cmd.argv, INST_OUTPUT_INHERITED, INST_SAME_SESSION, &pid, &fork_failed,
                   installer_input(form)) != 0) {
        // The installer that removes the set ("--removedir") never ran.
        if (fork_failed) {
            log_message(LOG_FATAL, "[general] error executing %s (%s)", path, strerror(errno));
            inst_remove_extracted_set(ctx);
            return OP_ERROR;
        }
        // The installer was to run: the program ends as if it had failed.
        log_message(LOG_FATAL, "[general] error executing file %s (%s)", path, strerror(errno));
        const install_dialog_ops_t *ops = inst_dialog_ops();
        if (form != nullptr && ops != nullptr && ops->error_dialog != nullptr)
            ops->error_dialog(form, log_last_message());
        else
            fprintf(stderr, "%s\n", log_last_message());
        inst_remove_extracted_set(ctx);
        ctx_destroy(ctx);
        exit(1);
    }
    int status = 0;
    pid_t waited;
    {
        // The terminal is the installer's: Ctrl-Z stops it and the wizard as
        // one job, the terminal left as the installer has it.
        const ctx_default_stops stops;
        while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
    }
    const int err = errno;
    // The installer may have rotated or replaced the log that it was given.
    ctx_close_log(ctx);
    ctx_open_log(ctx);
    if (waited < 0) {
        log_message(LOG_FATAL, "[general] internal error %s", strerror(err));
        return OP_ERROR;
    }
    if (WIFSIGNALED(status)) {
        log_message(LOG_FATAL, "[general] install process abnormal finished");
        return OP_ERROR;
    }
    const int code = WEXITSTATUS(status);
    log_message(LOG_INFO, "[general] install process exit (code %d)", code);
    ctx_destroy(ctx);
    exit(code);
}
