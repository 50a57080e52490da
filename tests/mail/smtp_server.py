"""A real SMTP server on 127.0.0.1 for the mail tests.

Listens on a free port and prints "READY <port>" once it accepts connections.
Every message it accepts is parsed with Python's own e-mail package and
written as one JSON file into --dir (envelope, decoded subject, the text
part's type, charset and decoded text, and any MIME defects), so the tests
check the message as an independent reader sees it.

Options: --user/--password turn on AUTH (LOGIN and PLAIN, without TLS) and
make it required; --refuse ADDRESS answers 550 to that recipient (repeatable).
Stopped by SIGTERM or when its standard input is closed.
"""

import argparse
import asyncio
import email
import email.policy
import json
import logging
import os
import signal
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Recorder:
    def __init__(self, folder, refused):
        self.folder = folder
        self.refused = {a.lower() for a in refused}
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            return "550 5.1.1 Recipient refused"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or envelope.content
        message = email.message_from_bytes(raw, policy=email.policy.default)
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else None,
            "from": str(message["From"]),
            "reply_to": str(message["Reply-To"]),
            "to": str(message["To"]),
            "subject": str(message["Subject"]),
            "raw_headers": raw.split(b"\r\n\r\n", 1)[0].decode("ascii", "replace"),
            "content_type": message.get_content_type(),
            "transfer_encoding": str(message.get("Content-Transfer-Encoding", "")),
            "is_multipart": message.is_multipart(),
            "defects": [type(d).__name__ for d in message.defects],
            "parts": [],
        }
        for part in message.walk():
            if part.is_multipart():
                continue
            record["parts"].append({
                "content_type": part.get_content_type(),
                "charset": part.get_content_charset(),
                "transfer_encoding": str(part.get("Content-Transfer-Encoding", "")),
                "text": part.get_content(),
                "defects": [type(d).__name__ for d in part.defects],
            })
        self.count += 1
        path = os.path.join(self.folder, "message-%03d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.rename(path + ".tmp", path)
        return "250 Message accepted"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--refuse", action="append", default=[])
    args = parser.parse_args()
    logging.getLogger("mail.log").setLevel(logging.ERROR)  # AUTH without TLS is intended here

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        if ok:
            return AuthResult(success=True, auth_data=auth_data)
        return AuthResult(success=False, handled=False)  # the server answers 535

    recorder = Recorder(args.dir, args.refuse)
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    def factory():
        if args.user is None:
            return SMTP(recorder, hostname="lumora-test", loop=loop)
        return SMTP(recorder, hostname="lumora-test", loop=loop, authenticator=authenticate,
                    auth_required=True, auth_require_tls=False)

    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    port = server.sockets[0].getsockname()[1]
    loop.add_signal_handler(signal.SIGTERM, loop.stop)

    # The test holds our stdin open; when it ends, even by a crash, so do we.
    def stdin_readable():
        if not os.read(sys.stdin.fileno(), 4096):
            loop.stop()
    loop.add_reader(sys.stdin.fileno(), stdin_readable)
    print("READY %d" % port, flush=True)
    try:
        loop.run_forever()
    finally:
        server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
