"""A mail server for tests, on Debian's aiosmtpd.

Listens on 127.0.0.1 at a free port and prints "PORT <n>" once it accepts connections.
--tls starttls offers STARTTLS and requires it; --tls smtps speaks TLS from the first
byte; --user/--password require that login (AUTH PLAIN or LOGIN). Each message is
written, before the server answers 250, to <dir>/<n>/ (n = 1, 2, ...), whole or not at
all: envelope.txt ("MAIL FROM:", "RCPT TO:" and "LOGIN:" lines), headers.txt (Subject,
From, To, Cc, Reply-To decoded, one "Attachment: <name>; <type>" line per attachment),
text.txt and html.txt (the text bodies), attachments/<name> (the decoded bytes) and
message.eml (the message as received). It ends when the program that started it does.
"""
import argparse
import asyncio
import email
import email.policy
import logging
import os
import ssl
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def write(path, data):
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def keep(folder, session, envelope):
    os.makedirs(os.path.join(folder, "attachments"))
    write(os.path.join(folder, "message.eml"), envelope.original_content)
    lines = ["MAIL FROM: " + envelope.mail_from]
    lines += ["RCPT TO: " + to for to in envelope.rcpt_tos]
    lines.append("LOGIN: " + (session.auth_data or ""))
    write(os.path.join(folder, "envelope.txt"), "\n".join(lines) + "\n")

    message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
    headers = [name + ": " + str(message[name]) for name in ("Subject", "From", "To", "Cc", "Reply-To")
               if message[name] is not None]
    texts = {"text/plain": "", "text/html": ""}
    for part in message.walk():
        if part.is_multipart():
            continue
        name = part.get_filename()
        if name:
            headers.append("Attachment: " + name + "; " + part.get_content_type())
            write(os.path.join(folder, "attachments", os.path.basename(name)), part.get_payload(decode=True))
        elif part.get_content_type() in texts:
            texts[part.get_content_type()] += part.get_content()
    write(os.path.join(folder, "headers.txt"), "\n".join(headers) + "\n")
    write(os.path.join(folder, "text.txt"), texts["text/plain"])
    write(os.path.join(folder, "html.txt"), texts["text/html"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--tls", choices=("none", "starttls", "smtps"), default="none")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user")
    parser.add_argument("--password")
    args = parser.parse_args()

    context = None
    if args.tls != "none":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    class Handler:
        received = 0

        async def handle_DATA(self, server, session, envelope):
            Handler.received += 1
            final = os.path.join(args.dir, str(Handler.received))
            partial = final + ".partial"
            keep(partial, session, envelope)
            os.rename(partial, final)
            return "250 OK"

    def authenticator(server, session, envelope, mechanism, data):
        accepted = (isinstance(data, LoginPassword) and data.login.decode() == args.user
                    and data.password.decode() == args.password)
        if not accepted:
            return AuthResult(success=False, handled=False)  # the server answers 535
        return AuthResult(success=True, auth_data=args.user)

    # The sessions' own failures (a client refusing the certificate) are the tests' to report.
    logging.getLogger("mail.log").addHandler(logging.NullHandler())
    logging.getLogger("mail.log").propagate = False
    warnings.simplefilter("ignore")  # the test setups are chosen, not advised

    options = {}
    if args.user:
        # Implicit TLS is TLS from the first byte, which the server's own check does not see.
        options.update(authenticator=authenticator, auth_required=True, auth_require_tls=args.tls == "starttls")
    if args.tls == "starttls":
        options.update(tls_context=context, require_starttls=True)

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(
        loop.create_server(lambda: SMTP(Handler(), hostname="localhost", **options), "127.0.0.1", 0,
                           ssl=context if args.tls == "smtps" else None))
    print("PORT", server.sockets[0].getsockname()[1], flush=True)

    # Ends with the test that started it, even when that one could not stop it.
    parent = os.getppid()

    async def watch_parent():
        while os.getppid() == parent:
            await asyncio.sleep(0.2)
        loop.stop()

    loop.create_task(watch_parent())
    loop.run_forever()


if __name__ == "__main__":
    main()
