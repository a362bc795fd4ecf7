# The SMTP peer of the mail tests, a handler for aiosmtpd (run with Debian's /usr/bin/python3):
#
#     python3 -m aiosmtpd -n -l 127.0.0.1:PORT -c smtp_peer.StoringHandler FOLDER
#
# Every message it takes lands in FOLDER as NNNN.eml, exactly as received (CR LF kept, the
# dot-stuffing undone), beside NNNN.env with the envelope: "from <address>", one "to <address>"
# per recipient and "tls yes" or "tls no". A recipient whose local part is "refused" gets 550.
import itertools
import os


class StoringHandler:
    def __init__(self, folder):
        self.folder = folder
        self.numbers = itertools.count()

    @classmethod
    def from_cli(cls, parser, *args):
        if len(args) != 1:
            parser.error("StoringHandler takes the folder to store messages in")
        return cls(args[0])

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.split("@")[0] == "refused":
            return "550 5.1.1 No such mailbox"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        number = next(self.numbers)
        lines = ["from " + envelope.mail_from]
        lines += ["to " + rcpt for rcpt in envelope.rcpt_tos]
        lines.append("tls " + ("yes" if session.ssl else "no"))
        self._store(number, "env", ("\n".join(lines) + "\n").encode())
        self._store(number, "eml", envelope.original_content)
        return "250 Message accepted"

    def _store(self, number, kind, data):
        temporary = os.path.join(self.folder, ".%04d.%s" % (number, kind))
        with open(temporary, "wb") as out:
            out.write(data)
        os.rename(temporary, os.path.join(self.folder, "%04d.%s" % (number, kind)))
